// The opportunity form's line lookups and the commands on the current line and the record:
// "Stok Fiyat Bilgi", "Maliyetler", "Notlar".
#include "framework/formregistry.h"
#include "crm/tests/firsatdeneme.h"
#include "framework/u4listac.h"
#include "framework/tests/notyazici.h"
#include "framework/u4not.h"
#include "testing/listeistegi.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

using namespace vx;
using vx::testing::day;

namespace {

class FirsatSatirKomut : public FirsatFormTest {
public:
    FirsatSatirKomut()
    {
        param("U4LISTTIP", "Standart");
        insert("STOKBIRIM", {{"STOKKOD", "S1"}, {"BIRIM", "KOLI"}});
        liste.emplace(klasikListeSeam(), [this](const ListeAcIstegi& r, Database&, QString& sonuc) {
            istenen << r.Table + u'|' + vx::testing::filtreMetni(r) + u'|' + r.KeyField + u'|' + r.StartText;
            sonuc = cevap;
            return !cevap.isEmpty();
        });
    }
    QStringList istenen;
    QString cevap;
    std::optional<Seam<bool(const ListeAcIstegi&, Database&, QString&)>::Scoped> liste;
};

// Each line column's list: its table, condition and key, opened on the cell's value; the
// choice lands in the line, a cancelled list changes nothing.
TEST_F(FirsatSatirKomut, EachLineLookupListsItsTableAndFillsItsColumn)
{
    const struct {
        const char *alan, *istek, *cevap, *sonuc;
    } durumlar[] = {
        {"STOKKOD", "STOK||STOKKOD|S1", "S2", "STOKKOD,FIYAT,DOVKOD=S2|40|USD"},
        {"BIRIM", "STOKBIRIM|STOKKOD='S1'|BIRIM|ADET", "KOLI", "BIRIM=KOLI"},
        {"DOVKOD", "DOVIZ||DOVKOD|TL", "USD", "DOVKOD=USD"},
        {"PKODU", "PERS|SATELEMAN='E'|PKODU|", "P1", "PKODU=P1"},
        {"OZELKOD", "OKOD|falan='STHAR'|OKOD|", "OZ1", "OZELKOD=OZ1"},
        {"MODEL", "OKOD|falan='BOYLER'|OKOD|", "M1", "MODEL=M1"},
        {"URUN", "OKOD|falan='BRULOR'|OKOD|", "U1", "URUN=U1"},
        {"DOVKOD", "DOVIZ||DOVKOD|TL", "", "DOVKOD=TL"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.alan) + "/" + d.cevap);
        ac();
        duzenle();
        ASSERT_TRUE(form->firsath.Locate("STOKKOD", "S1"));
        istenen.clear();
        cevap = QString::fromLatin1(d.cevap);
        EXPECT_EQ(form->SatirAramaAc(QString::fromLatin1(d.alan)), !cevap.isEmpty());
        EXPECT_EQ(istenen, QStringList{QString::fromLatin1(d.istek)});
        const QString sonuc = QString::fromLatin1(d.sonuc);
        QStringList degerler;
        for (const QString& a : sonuc.section(u'=', 0, 0).split(u','))
            degerler << form->firsath.FieldByName(a).asString();
        EXPECT_EQ(degerler.join(u'|'), sonuc.section(u'=', 1));
        form->btncancel->click();
    }
}

// "Stok Fiyat Bilgi" lists the sales prices of the line's card under the sales-price right;
// the picked one becomes the line's price and currency and its amount follows.
TEST_F(FirsatSatirKomut, TheStockPricePickNeedsItsRightAndTakesThePickedPrice)
{
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_STOK_KARTLARI"}, {"YETKIKODU", "STOK_SFIYAT"}, {"YETKI", "H"}});
    const struct {
        const char* ad;
        bool hakYok;
        const char* cevap;
        QStringList listeler, mesajlar;
        const char* satir; // FIYAT|DOVKOD|TUTAR
    } durumlar[] = {
        {"without the right", true, "1", {}, {"Bu bölüm için yetkiniz yok"}, "50|TL|100"},
        {"nothing chosen", false, "", {"STOKF|STOKKOD=:STOKKOD and FCINS='S' [S2]|KODU|"}, {}, "50|TL|100"},
        {"a price chosen", false, "1", {"STOKF|STOKKOD=:STOKKOD and FCINS='S' [S2]|KODU|"}, {}, "40|USD|80"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ac();
        duzenle();
        ASSERT_TRUE(form->firsath.Locate("STOKKOD", "S2"));
        istenen.clear();
        cevap = QString::fromLatin1(d.cevap);
        dialogs.clear();
        if (d.hakYok) scope.user("7");
        form->StokFiyatBilgi1->trigger();
        scope.user("99");
        EXPECT_EQ(istenen, d.listeler);
        EXPECT_EQ(dialogs.texts(), d.mesajlar);
        const DataSet& h = form->firsath;
        EXPECT_EQ(QStringList({h.FieldByName("FIYAT").asString(), h.FieldByName("DOVKOD").asString(),
                               h.FieldByName("TUTAR").asString()})
                      .join(u'|'),
                  d.satir);
        form->btncancel->click();
    }
}

// "Maliyetler" hands the lines, the date and the opportunity's rates to the cost window under
// its right; a user without it gets the refusal and no window.
TEST_F(FirsatSatirKomut, TheCostWindowGetsTheLinesAndRatesUnderItsRight)
{
    db().exec("update FIRSAT set USDDOVKUR=30.5, EURODOVKUR=33 where FISNO=800");
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_FIRSAT"}, {"YETKIKODU", "STOK_MALIYETLST"}, {"YETKI", "H"}});
    QStringList acilan;
    const ScopedFormOpener maliyet("Tfstokmaliyet", [&](const FormOptions& o) -> QWidget* {
        const auto ek = [&](const char* name) { return o.ek.value(name); };
        QStringList kodlar;
        if (const DataSet* satirlar = optionDataset(o, "Lines"))
            for (int r = 0; r < satirlar->RecordCount(); ++r)
                kodlar << satirlar->rowValue(r, satirlar->FieldByName("STOKKOD")).toString();
        acilan << QStringList{ek("Caption").toString(), kodlar.join(u','), ek("KurBul").toBool() ? "E" : "H",
                              ek("Tarih").toDateTime().toString("dd.MM.yyyy"), QString::number(ek("UsdKur").toDouble()),
                              QString::number(ek("EurKur").toDouble()),
                              QString::number(ek("GbpKur").toDouble() + ek("JpyKur").toDouble()), ek("Cagiran").toString()}
                      .join(u'|');
        return nullptr;
    });
    for (const char* kullanici : {"7", "99"}) {
        SCOPED_TRACE(kullanici);
        ac();
        acilan.clear();
        dialogs.clear();
        scope.user(QString::fromLatin1(kullanici));
        form->Maliyetler1->trigger();
        scope.user("99");
        const bool hakYok = QLatin1String(kullanici) == QLatin1String("7");
        EXPECT_EQ(dialogs.texts(), hakYok ? QStringList{"Bu bölüm için yetkiniz yok"} : QStringList());
        EXPECT_EQ(acilan, hakYok ? QStringList()
                                 : QStringList{"Stok Maliyet|S1,S2|E|01.03.2024|30.5|33|0|firsat"});
    }
}

// "Notlar" opens the notes of "FIRSAT~<number>" for the account; once written the marker
// shows. A new opportunity has no notes yet.
TEST_F(FirsatSatirKomut, NotesAreKeptUnderTheOpportunitysNumberAndShowTheMarker)
{
    firsat(801, "FR-0002", "C1");
    satir(8011, 801, "S1", 1, 1);
    QStringList notlar;
    vx::testing::notuYazipKaydet(dialogs, QStringLiteral("Fırsat notu"), notlar);
    ac(801);
    EXPECT_TRUE(form->imgNot->isHidden());
    form->Notlar1->trigger();
    EXPECT_EQ(notlar, QStringList{"Firsat|C1|FIRSAT~801"});
    EXPECT_EQ(rows("select YAZI from NOTYAZ where YAZIKODU='FIRSAT~801'"), QStringList{"Fırsat notu"});
    EXPECT_FALSE(form->imgNot->isHidden());
    // Opportunity 800 shows its note at once.
    ac(800);
    EXPECT_FALSE(form->imgNot->isHidden());
    // Nothing for a new one.
    notlar.clear();
    form->btnyeni->click();
    ASSERT_EQ(form->firsat.State(), DataSetState::Insert);
    form->Notlar1->trigger();
    EXPECT_TRUE(notlar.isEmpty());
    form->btncancel->click();
}

} // namespace
