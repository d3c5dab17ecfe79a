/*
 * Runs the work order card over EMIR: its defaults, checks, vouchers, copying, printing and the
 * ways to related screens. MasterShow binds the lookup queries and field rules before the base
 * form opens a record, and lookupsRefresh then keeps those queries on the current row. Saving has
 * two stages: kontroller validates the row and leaves a prepared UretimFisleri in m_fisler, and
 * dSetBeforePost takes it from there and writes it. Serial numbers live in the buffer
 * tmpTopSerino, which is reread as the row changes and handed to the vouchers on saving. The print
 * commands share qryRecete, reopened by receteSatirlariAc for the current recipe.
 */
#include "stock/emir.h"

#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/recordcycle.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/lookuplabels.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "reporting/formyazdir.h"
#include "stock/emirsiparis.h"
#include "stock/stokbilgi.h"
#include "stock/stokfistip.h"
#include "stock/topluserino.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vx {

namespace {

// altEmirKontroluEtkin finds the caption beside the ALTEMIRISLE control by this exact text, so it
// has to match the label on the screen letter for letter.
const QString kAltEmirEtiketi = QStringLiteral("Yarı mamul iş emri oluştur");

QString tarihMetni(const QDateTime& t)
{
    // Dates up to 30.12.1899, the zero day of OLE date values, count as not filled in and print as
    // empty text.
    return t.isValid() && t.date() > QDate(1899, 12, 30) ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

} // namespace

QString emirReceteSatirlariSql()
{
    // XEMIRADET is the line's need for the whole order: ADET 2, BCARPAN 3 and an order of 10 give
    // 60. XBAKIYE is the stock balance, with G movements added and C movements subtracted; other
    // kinds yield null, which sum skips, and an item without movements gets 0. The left join keeps
    // recipe lines whose stock card is missing.
    return QStringLiteral(
        "select H.*, S.CINSI as STOKADI, H.ADET*H.BCARPAN*:EMIRADET as XEMIRADET,"
        " (select coalesce(sum(case when X.GC='G' then X.MIKTAR*X.BCARPAN when X.GC='C' then -X.MIKTAR*X.BCARPAN end),0)"
        " from STOKHAR X where X.STOKKOD=H.RSTOKKOD) as XBAKIYE"
        " from RECH H left join STOK S on S.STOKKOD=H.RSTOKKOD where H.RREFNOM=:RREFNOM order by H.RREFNO");
}

const FormDeclaration& Tfemir::declaration()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid for the constructor, the window title and declareEmir.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfemir"),
                                   .table = QStringLiteral("EMIR"),
                                   .screen = QStringLiteral("0060"),
                                   .caption = QStringLiteral("İş Emri"),
                                   .returnField = QStringLiteral("UREFNO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("0401")},
                                   .menuModule = QStringLiteral("M_ISEMRI_PROGRAM_GIRISI")};
    return d;
}

Tfemir::Tfemir(QWidget* parent)
    : TfBaseFormDBM(parent), qryRecete(nullptr), kart(nullptr), kartadres(nullptr), stok(nullptr)
{
    takeDeclaration(declaration());
    IsEmriYazdir1 = addOperation(ppMenu, "İş Emri Yazdır", QKeySequence(Qt::Key_F4), [this] { IsEmriYazdirClick(); });
    UretimIsEmriRaporu1 = addOperation(ppMenu, "Üretim İş Emri  Raporu", QKeySequence(), [this] { UretimIsEmriRaporuClick(); });
    WordDokumu1 = addOperation(ppMenu, "Word Dökümü", QKeySequence(Qt::Key_F12), [this] { WordDokumuClick(); });
    Kopyasinolustur1 = addOperation(ppMenu, "Kopyasını Olustur", QKeySequence(Qt::Key_F3), [this] { KopyasiniOlustur(); });
    StokBilgi1 = addOperation(ppMenu, "Stok Bilgi", QKeySequence(Qt::Key_F8), [this] { StokBilgiClick(); });
    SiparisTakip1 = addOperation(ppMenu, "Sipariş Takip", QKeySequence(Qt::Key_F9), [this] { SiparisTakipClick(); });
    SatinalmaSiparisi1 =
        addOperation(ppMenu, "Satınalma Siparişi Oluştur", QKeySequence(), [this] { SatinalmaSiparisiClick(); });
    SeriNoGirisi1 = addOperation(ppMenu, "Seri No Girişi", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { SeriNoGirisiClick(); });
    IsEmriDizayni1 = addOperation(ppMenu, "İş Emri Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { IsEmriDizayniClick(); });
    Fisler1 = addOperation(ppMenu, "Fişler", QKeySequence(), [this] { FislerClick(); });
    const std::pair<QAction*, const char*> adlar[] = {
        {IsEmriYazdir1, "IsEmriYazdir1"}, {UretimIsEmriRaporu1, "UretimIsEmriRaporu1"}, {WordDokumu1, "WordDokumu1"},
        {Kopyasinolustur1, "Kopyasinolustur1"}, {StokBilgi1, "StokBilgi1"}, {SiparisTakip1, "SiparisTakip1"},
        {SatinalmaSiparisi1, "SatinalmaSiparisi1"}, {SeriNoGirisi1, "SeriNoGirisi1"}, {IsEmriDizayni1, "IsEmriDizayni1"}, {Fisler1, "Fisler1"}};
    // The object names repeat the member names, so that an action can be looked up by name among
    // the form's children.
    for (const auto& [a, ad] : adlar) a->setObjectName(QLatin1String(ad));
}

Tfemir::~Tfemir() = default;

QString Tfemir::str(const char* alan) const
{
    return dSet.FieldByName(QLatin1String(alan)).asString();
}

void Tfemir::MasterShow()
{
    // A connection set beforehand is kept; otherwise the shared one is borrowed, not owned.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    Database& db = *Baglanti;
    for (QueryDataSet* q : {&qryRecete, &kart, &kartadres, &stok}) q->Connection = &db;
    qryRecete.SQL = emirReceteSatirlariSql();
    kart.SQL = QStringLiteral("select * from KART where KODU=:KODU");
    kartadres.SQL = QStringLiteral("select * from KARTADRES WHERE KODU=:KODU");
    stok.SQL = QStringLiteral("select STOKKOD,CINSI from STOK where STOKKOD=:STOKKOD");
    // The fields have to exist from here on, because the lookup fields and OnChange rules below
    // are attached to them before the base class runs. A set that already has fields is left as it
    // is.
    if (dSet.fieldCount() == 0) u4AlanlariYapBag(DosyaAdi, dSet, db);
    // The depot's and the project's names are the dictionary's; these follow the row.
    const struct {
        const char* ad;
        int boy;
        const char* anahtar;
        QueryDataSet* kaynak;
        const char* kaynakAnahtar;
        const char* sonuc;
        const char* baslik;
    } aramalar[] = {{"STOKADI", 50, "STOKKOD", &stok, "STOKKOD", "CINSI", "Stok Adı"},
                    {"FIRMA", 150, "KODU", &kart, "KODU", "FIRMA", "Firma"},
                    {"ADRES", 150, "ADRESKOD", &kartadres, "ADRESKOD", "ADRES", "Sevk Adres"},
                    {"SEMT", 15, "ADRESKOD", &kartadres, "ADRESKOD", "SEMT", "Semt"},
                    {"SEHIR", 15, "ADRESKOD", &kartadres, "ADRESKOD", "SEHIR", "Şehir"}};
    for (const auto& a : aramalar) {
        // A field that already exists is kept, so showing the form again adds no second one. Each
        // entry reads as key, source and result: STOKADI takes the row's STOKKOD, finds it in stok
        // and shows CINSI.
        if (dSet.FindField(QLatin1String(a.ad))) continue;
        Field& f = dSet.addLookupField(QLatin1String(a.ad), u'V', a.boy, QLatin1String(a.anahtar), a.kaynak,
                                       QLatin1String(a.kaynakAnahtar), QLatin1String(a.sonuc));
        f.DisplayLabel = QString::fromUtf8(a.baslik);
        f.ReadOnly = true;
    }
    topluserinoTamponYap(tmpTopSerino);
    if (!tmpTopSerino.Active()) tmpTopSerino.Open();

    // The rules are bound before the base opens a new record, so its defaults follow them.
    dSet.FieldByName(QStringLiteral("DEPOKOD")).OnChange = [this](Field& f) {
        // The depot's responsible person is filled in only while SORUMLU is blank, so a name
        // already entered survives a change of depot.
        if (str("SORUMLU").trimmed().isEmpty())
            dSet.FieldByName(QStringLiteral("SORUMLU"))
                .setValue(Baglanti->scalar(QStringLiteral("select ILGILI from DEPO where DEPOKOD=:D"),
                                           {{QStringLiteral("D"), f.asString()}}));
        lookupLabelsRefresh(this);
    };
    // Choosing a recipe fills product, unit and quantity from its first row by RREFNOM. A blank or
    // unknown code leaves the three fields as they were, and a null ADET becomes 0.
    dSet.FieldByName(QStringLiteral("RECETEKOD")).OnChange = [this](Field& f) {
        const QString kod = f.asString();
        if (kod.trimmed().isEmpty()) return;
        Query q(*Baglanti, QStringLiteral("select STOKKOD, BIRIM, ADET from RECM where RECETEKOD=:R order by RREFNOM"));
        q.bind(QStringLiteral("R"), kod);
        q.exec();
        if (!q.next()) return;
        dSet.FieldByName(QStringLiteral("STOKKOD")).setValue(q.value(0));
        dSet.FieldByName(QStringLiteral("BIRIM")).setValue(q.value(1));
        dSet.FieldByName(QStringLiteral("MIKTAR")).setValue(q.value(2).isNull() ? 0.0 : q.value(2).toDouble());
    };
    for (const char* a : {"STOKKOD", "KODU", "ADRESKOD", "PRJNO"})
        dSet.FieldByName(QLatin1String(a)).OnChange = [this](Field&) { lookupsRefresh(); };
    dSource.OnDataChange = [this](DataSource&, const Field* f) {
        // A null field means that the row as a whole changed, as on a move to another record.
        // Changes of a single key field are served by the OnChange rules above.
        if (!f) lookupsRefresh();
    };
    TfBaseFormDBM::MasterShow();
    placeOperationsButton();
    setWindowTitle(declaration().caption);
    if (YeniKayitModu && (dSet.State() == DataSetState::Insert)) {
        // The recipe goes first because its rule also sets STOKKOD; in this order a stock code
        // given by the caller wins over the recipe's.
        if (!OnReceteKod.isEmpty()) dSet.FieldByName(QStringLiteral("RECETEKOD")).setValue(OnReceteKod);
        if (!OnStokKod.isEmpty()) dSet.FieldByName(QStringLiteral("STOKKOD")).setValue(OnStokKod);
    }
    // With this setting the serial numbers are read at once, without waiting for TabSheet1Show.
    if (ListeGizle == QLatin1String("1")) seriNolariOku();
    // The product is not typed in by hand: it arrives from the recipe, an order line or the
    // caller.
    if (QWidget* w = u4EkranKontrolBul(GirisPaneli, QStringLiteral("STOKKOD"))) w->setEnabled(false);
    lookupsRefresh();
}

void Tfemir::lookupsRefresh()
{
    // The rules that call this can fire before the set is open or a connection is known; there is
    // nothing to look up then.
    if (!dSet.Active() || !Baglanti) return;
    const struct {
        QueryDataSet* set;
        const char* anahtar;
        const char* alan;
    } l[] = {{&kart, "KODU", "KODU"}, {&kartadres, "KODU", "KODU"}, {&stok, "STOKKOD", "STOKKOD"}};
    for (const auto& x : l) {
        // Each query is closed and opened again so that it runs with the new key. kartadres is
        // read by customer, not by address: it holds all addresses of KODU, and the lookup fields
        // pick the one matching ADRESKOD.
        x.set->Close();
        x.set->Parameters = {{QLatin1String(x.anahtar), dSet.FieldByName(QLatin1String(x.alan)).value()}};
        x.set->Open();
    }
    // Comes last, so that the labels are refreshed from the rows just read.
    lookupLabelsRefresh(this);
}

QWidget* Tfemir::altEmirKontrolu() const
{
    // Null when there is no input panel or the screen carries no such control; callers treat that
    // as not enabled.
    return GirisPaneli ? u4EkranKontrolBul(GirisPaneli, QStringLiteral("ALTEMIRISLE")) : nullptr;
}

void Tfemir::altEmirKontroluEtkin(bool on)
{
    QWidget* w = altEmirKontrolu();
    if (!w) return;
    w->setEnabled(on);
    // The caption is a separate label, so it is switched along with the control. GirisPaneli can't
    // be null here, since the control was found in it.
    for (QLabel* l : GirisPaneli->findChildren<QLabel*>())
        if (l->text() == kAltEmirEtiketi) l->setEnabled(on);
}

void Tfemir::seriNolariOku()
{
    if (!dSet.Active()) return;
    topluserinoOku(QStringLiteral("UREFNO"), tmpTopSerino, dSet, false);
}

void Tfemir::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    // For a row being inserted dSetNewRecord has already read the buffer, so showing the page
    // doesn't read it again.
    if (dSet.Active() && dSet.State() != DataSetState::Insert) seriNolariOku();
}

void Tfemir::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // The number is set when the row opens, not when it is saved, because the serial number buffer
    // is tied to the row by UREFNO.
    dSet.FieldByName(QStringLiteral("UREFNO"))
        .setValue(u4NumaraAlBag(QStringLiteral("EMIR"), QStringLiteral("EMIR"), QStringLiteral("UREFNO"), *Baglanti));
    QString pers;
    u4PersKodu(pers);
    dSet.FieldByName(QStringLiteral("DUZENLEYEN")).setValue(pers);
    // The control may still be disabled from a row edited earlier.
    altEmirKontroluEtkin(true);
    seriNolariOku();
}

void Tfemir::dSetBeforeEdit()
{
    TfBaseFormDBM::dSetBeforeEdit();
    // An order already marked E keeps the control locked while it is edited. This is more than
    // appearance: kontroller passes the enabled state on to the vouchers as altEmirEtkin.
    altEmirKontroluEtkin(str("ALTEMIRISLE").trimmed() != QLatin1String("E"));
}

// Save steps 1 to 9 and the recipe checks of the postings: read-only, before the transaction.
void Tfemir::kontroller()
{
    // Vouchers prepared by an earlier attempt may no longer fit the row. m_fisler is set again
    // only at the very end, so a refusal on the way leaves it null.
    m_fisler.reset();
    if (!u4DonemKontrol(dSet.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    QString sonuc;
    u4KodKontrol(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), QString(), QString(), QStringLiteral("0"),
                 str("STOKKOD"), sonuc);
    // A result of 0 stops the save without a message from here; a blank code that got another
    // result is reported first.
    if (sonuc == QLatin1String("0") || str("STOKKOD").trimmed().isEmpty()) {
        if (sonuc != QLatin1String("0")) u4Uyari(QStringLiteral("Eksik bilgi girdiniz"));
        Abort();
    }
    const double miktar = dSet.FieldByName(QStringLiteral("MIKTAR")).asFloat();
    // Written as a negation so that a value that is not a number is refused too, along with zero
    // and negative quantities.
    if (!(miktar > 0)) {
        u4Uyari(QStringLiteral("Üretim miktarını giriniz"));
        Abort();
    }
    // The variable is shared by both checks; an answer left from the stock code must not pass for
    // the depot's.
    sonuc.clear();
    u4KodKontrol(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), QString(), QString(), QString(), QStringLiteral("0"),
                 str("DEPOKOD"), sonuc);
    if (sonuc == QLatin1String("0") || str("DEPOKOD").trimmed().isEmpty()) {
        if (sonuc != QLatin1String("0")) u4Uyari(QStringLiteral("Eksik bilgi girdiniz"));
        Abort();
    }
    if (str("URUNCEK").trimmed() == QLatin1String("E")) {
        if (str("URUNCEKDEPO").trimmed().isEmpty()) {
            u4Uyari(QStringLiteral("Ürün çekilecek depo belirtilmemiş"));
            Abort();
        }
        // Compared trimmed and without regard to case, so "d1 " and "D1" count as the same depot.
        if (str("URUNCEKDEPO").trimmed().compare(str("DEPOKOD").trimmed(), Qt::CaseInsensitive) == 0) {
            u4Uyari(QStringLiteral("Depo kodları aynı olamaz"));
            Abort();
        }
    }
    Query r(*Baglanti, QStringLiteral("select RREFNOM, ADET from RECM where RECETEKOD=:R and AKTIF='E'"));
    r.bind(QStringLiteral("R"), str("RECETEKOD"));
    r.exec();
    QList<std::pair<double, double>> receteler;
    while (r.next()) receteler.append({r.value(0).toDouble(), r.value(1).toDouble()});
    // Exactly one active recipe may carry the code. With none there is nothing to produce from,
    // and with two the choice of RREFNOM would be open.
    if (receteler.size() != 1) {
        u4Uyari(QStringLiteral("Reçete kontrolünü yapınız"));
        Abort();
    }
    // Stored in the row before isEmriOku reads it below, so that the vouchers work with the recipe
    // just checked.
    dSet.FieldByName(QStringLiteral("RREFNOM")).setValue(receteler.first().first);
    // The recipe's ADET acts as a fixed batch size. With 100, only a quantity of exactly 100
    // passes, and 50 or 200 is refused; null, zero or a negative ADET leaves the quantity free.
    const double parti = std::max(0.0, receteler.first().second);
    if (parti > 0 && miktar != parti) {
        u4Uyari(QStringLiteral("Üretim miktarını ") + QString::number(parti, 'g', 15) + QStringLiteral(" giriniz"));
        Abort();
    }
    if (!u4ProjeNoKontrol(dSet.FieldByName(QStringLiteral("PRJNO")).asFloat())) Abort();
    // Serial numbers matter here only when the product gets no stock movement, because they would
    // then not be stored. One filled SERINO is enough to ask, and any answer but yes stops the
    // save.
    if (str("URETISLE").trimmed() != QLatin1String("E") && tmpTopSerino.Active() && !tmpTopSerino.IsEmpty()) {
        bool seriVar = false;
        const Field& s = tmpTopSerino.FieldByName(QStringLiteral("SERINO"));
        for (int i = 0; i < tmpTopSerino.RecordCount() && !seriVar; ++i)
            seriVar = !tmpTopSerino.rowValue(i, s).toString().isEmpty();
        if (seriVar
            && u4Mesaj(QStringLiteral("Üretilen ürün için stok hareket oluşturulmayacak, tanımlı serino ları keydedilmez. Devam?"),
                       QStringLiteral("Dikkat"), 1)
                   != mrYes)
            Abort();
    }
    // Kept in a local until hazirla has succeeded, so that a half-prepared object never reaches
    // m_fisler. It holds pointers to tmpTopSerino and dSet, so it must not outlive the form.
    auto fisler = std::make_unique<UretimFisleri>(*Baglanti, isEmriOku(dSet), parti);
    fisler->seriTampon = &tmpTopSerino;
    fisler->seriSahibi = &dSet;
    const QWidget* alt = altEmirKontrolu();
    fisler->altEmirEtkin = alt && alt->isEnabled();
    fisler->hazirla();
    m_fisler = std::move(fisler);
}

void Tfemir::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    // Leaves the prepared vouchers in m_fisler for dSetBeforePost.
    kontroller();
}

void Tfemir::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // A post that arrives without prepared vouchers goes through the same checks now.
    if (!m_fisler) kontroller();
    // Moved out so that the vouchers serve one post only: whether writing succeeds or fails they
    // are gone afterwards, and the next save prepares new ones from the row as it then stands.
    const std::unique_ptr<UretimFisleri> fisler = std::move(m_fisler);
    // Both kinds of failure leave as SaveRefused with the same heading, so the post does not go on
    // after a failed voucher. Other exceptions pass through unchanged.
    const auto reddet = [](const QString& hata) {
        throw SaveRefused(QStringLiteral("!!!Dikkat!!! İşlem tamamlanamadı\r\n\r\n") + hata);
    };
    try {
        fisler->yaz();
    } catch (const UretimHatasi& e) {
        reddet(e.text());
    } catch (const DbError& e) {
        reddet(e.message());
    }
    // Reread with the same key, so that changes the postings made to the customer's row show up.
    kart.Close();
    kart.Open();
}

void Tfemir::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    // The prepared vouchers belong to the values just given up, and the buffer may hold serial
    // numbers of the abandoned edit; both are brought back to the current row.
    m_fisler.reset();
    seriNolariOku();
}

void Tfemir::deleteQuestions()
{
    TfBaseFormDBM::deleteQuestions();
    // Deleting is bound to the same check of the order's date as saving.
    if (!u4DonemKontrol(dSet.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
}

void Tfemir::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    // Everything that depends on the order is removed while its row is still there: the serial
    // numbers and vouchers are found by UREFNO, and the log text reads the date, stock code and
    // document number from dSet.
    const double urefno = dSet.FieldByName(QStringLiteral("UREFNO")).asFloat();
    topluserinoSil(QStringLiteral("UREFNO"), tmpTopSerino, dSet, false);
    UretimFisleri::UretimFisleriSil(*Baglanti, urefno);
    // Format f without decimals keeps long numbers readable as keys: 1234567 stays 1234567, where
    // the default format would give 1.23457e+06.
    u4LogBilgiEkle(QStringLiteral("EMIR"), QStringLiteral("D"), QStringLiteral("UREFNO=") + QString::number(urefno, 'f', 0),
                   QString(),
                   QStringLiteral("Tarih: ") + dSet.FieldByName(QStringLiteral("TARIH")).asDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                       + QStringLiteral(",Stok Kod: ") + str("STOKKOD") + QStringLiteral(",Evrak No: ") + str("EVRAKNO"));
}

void Tfemir::dSetAfterDelete()
{
    TfBaseFormDBM::dSetAfterDelete();
    // The set now stands on another row or is empty, so the buffer must not keep the deleted
    // order's serial numbers.
    seriNolariOku();
}

void Tfemir::KopyasiniOlustur()
{
    if (!dSet.Active() || dSet.IsEmpty()) return;
    // The copy takes its values from dSet, so unsaved changes would end up in the new order
    // without being in the old one.
    if (editing()) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    if (u4Mesaj(QStringLiteral("İş emrinin kopyasını oluşturmak istediğinize emin misiniz?"), QStringLiteral("Dikkat"), 1)
        != mrYes)
        return;
    Database& db = *Baglanti;
    {
        // Taking the number and inserting the row share one transaction. The block closes it
        // before the list is read again below.
        Transaction t(db);
        const double yeni = u4NumaraAlBag(QStringLiteral("EMIR"), QStringLiteral("EMIR"), QStringLiteral("UREFNO"), db);
        Params p{{QStringLiteral("UREFNO"), yeni}};
        QStringList sutunlar{QStringLiteral("UREFNO")}, adlar{QStringLiteral(":UREFNO")};
        // Columns and placeholders are appended in step, so the two lists stay aligned. The row is
        // inserted directly, past the form's checks and vouchers. Columns named in neither loop,
        // such as KODU and PRJNO, are not part of the insert and get the table's defaults.
        for (const char* a : {"TARIH", "BITTARIH", "STOKKOD", "EVRAKNO", "MIKTAR", "BIRIM", "DEPOKOD", "RREFNOM", "RECETEKOD",
                              "SIPHNO", "ACIKLAMA", "DUZENLEYEN", "SORUMLU", "SERINO", "TESTTESTAR", "TESTTAR"}) {
            sutunlar << QLatin1String(a);
            adlar << u':' + QLatin1String(a);
            p.emplace_back(QLatin1String(a), dSet.FieldByName(QLatin1String(a)).value());
        }
        // The processing marks start at H whatever the source order has, since the copy has no
        // vouchers of its own yet.
        for (const char* a : {"URETISLE", "KULLANISLE", "ALTEMIRISLE", "KAPALI", "URUNCEK"}) {
            sutunlar << QLatin1String(a);
            adlar << QStringLiteral("'H'");
        }
        db.exec(QStringLiteral("insert into EMIR (") + sutunlar.join(u',') + QStringLiteral(") values (")
                    + adlar.join(u',') + u')',
                p);
        t.commit();
    }
    if (listTabVisible()) requeryList(false);
    u4Mesaj(QStringLiteral("İşlem tamamlanmıştır"), QString(), 2);
}

void Tfemir::receteSatirlariAc(bool miktarli)
{
    qryRecete.Close();
    // Without a quantity EMIRADET is 0, which makes XEMIRADET 0 on each line while the columns
    // stay the same.
    qryRecete.Parameters = {{QStringLiteral("RREFNOM"), dSet.FieldByName(QStringLiteral("RREFNOM")).asFloat()},
                            {QStringLiteral("EMIRADET"), miktarli ? dSet.FieldByName(QStringLiteral("MIKTAR")).asFloat() : 0.0}};
    qryRecete.Open();
}

void Tfemir::IsEmriYazdirClick()
{
    if (!dSet.Active() || dSet.IsEmpty()) return;
    // Brings kart to the customer of the current row before it is handed to the print.
    lookupsRefresh();
    receteSatirlariAc(true);
    PrintOwner owner{this, {{QStringLiteral("EMIR"), &dSet}, {QStringLiteral("KART"), &kart}}};
    FormYazdir(QStringLiteral("F_EMIR"), QStringLiteral("01"), &qryRecete, &dSet, &kart, QStringLiteral("KODU"), str("KODU"),
               &owner, QString(), 0);
}

void Tfemir::IsEmriDizayniClick()
{
    if (!dSet.Active()) return;
    // Designing needs the columns rather than real needs, so the lines are opened without the
    // quantity, and an empty set is accepted here, unlike in printing.
    receteSatirlariAc(false);
    rapharm_maslisAc(QStringLiteral("F_EMIR"), QStringLiteral("F"), &qryRecete, &dSet, &kart, QStringLiteral("KODU"),
                     str("KODU"), this, 0, QString(), QString(), 0, false);
}

void Tfemir::WordDokumuClick()
{
    if (!dSet.Active() || dSet.IsEmpty()) return;
    receteSatirlariAc(true);
    const NamedDataSetList ek{{QStringLiteral("EMIR"), &dSet}, {QStringLiteral("qryRecete"), &qryRecete}};
    // The document is registered under the work order's number (BELGE.EMIRNO is a number).
    WordDokumAlSeam()(&dSet, &qryRecete, &kart, QStringLiteral("KODU"), str("KODU"), QStringLiteral("İş Emri"),
                      dSet.FieldByName(QStringLiteral("UREFNO")).value(), dSet.FieldByName(QStringLiteral("PRJNO")).asFloat(),
                      this, &ek, QString(), false, QString());
}

void Tfemir::UretimIsEmriRaporuClick()
{
    if (!dSet.Active() || dSet.IsEmpty()) return;
    Database& db = *Baglanti;
    const QString musteri = db.scalar(QStringLiteral("select FIRMA from KART where KODU=:K"), {{QStringLiteral("K"), str("KODU")}})
                                .toString()
                                .trimmed();
    QString sipAciklama, sipEvrak;
    {
        // SIPHNO names an order line, and the join leads from it to the order's header. Without a
        // match both texts stay empty. The block ends the query before the recipe lines are opened
        // on the same connection.
        Query q(db, QStringLiteral("select M.ACIKLAMA, M.EVRAKNO from SIPM M, SIPH H where H.SIPNO=M.SIPNO and H.SIPHNO=:S"));
        q.bind(QStringLiteral("S"), dSet.FieldByName(QStringLiteral("SIPHNO")).asFloat());
        q.exec();
        if (q.next()) {
            sipAciklama = q.value(0).toString().trimmed();
            sipEvrak = q.value(1).toString().trimmed();
        }
    }
    receteSatirlariAc(true);
    const auto tarih = [this](const char* a) {
        const Field& f = dSet.FieldByName(QLatin1String(a));
        return f.isNull() ? QString() : tarihMetni(f.asDateTime());
    };
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Üretim İş Emri ");
    r.DizaynKodu = QStringLiteral("rptrecete3");
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &qryRecete}};
    // The names don't tell the sources: PROJE and MUSTSIPNO come from the sales order's header,
    // its description and document number, while SIPARISNO is the work order's own EVRAKNO.
    // STOKADI is the lookup field, so it depends on stok being on the current product.
    r.Parametreler = {{QStringLiteral("URUNKODU"), str("STOKKOD")},
                      {QStringLiteral("URUNADI"), str("STOKADI")},
                      {QStringLiteral("TARIH"), tarih("TARIH")},
                      {QStringLiteral("TESLIMTARIHI"), tarih("BITTARIH")},
                      {QStringLiteral("MUSTERI"), musteri},
                      {QStringLiteral("PROJE"), sipAciklama},
                      {QStringLiteral("ACIKLAMA"), str("ACIKLAMA")},
                      {QStringLiteral("MUSTSIPNO"), sipEvrak},
                      {QStringLiteral("SIPARISNO"), str("EVRAKNO")},
                      {QStringLiteral("SERINO"), str("SERINO")},
                      {QStringLiteral("SORUMLU"), str("SORUMLU")}};
    r.Owner = this;
    // The report is to start with the first recipe line.
    qryRecete.First();
    raporYazdirSeam()(r);
}

void Tfemir::StokBilgiClick()
{
    if (!dSet.Active()) return;
    stokbilgiAc(str("STOKKOD"), QString());
}

void Tfemir::FislerClick()
{
    if (!dSet.Active() || dSet.IsEmpty()) return;
    // The stored vouchers; a work order not yet saved has none.
    Database& db = *Baglanti;
    const Params urefno{{QStringLiteral("UREFNO"), dSet.FieldByName(QStringLiteral("UREFNO")).value()}};
    // Asked first so that the user gets a message instead of an empty list.
    if (db.scalar(QStringLiteral("select count(*) from STKFIS where UREFNO=:UREFNO"), urefno).toInt() == 0) {
        u4Uyari(QStringLiteral("İş emrine ait fiş bulunamadı"));
        return;
    }
    ListeAcIstegi istek;
    istek.Table = QStringLiteral("STKFIS");
    istek.KeyField = QStringLiteral("FISNO");
    istek.Filter = QStringLiteral("UREFNO=:UREFNO");
    istek.CallerDataSet = &dSet;
    istek.Caption = QStringLiteral("Fişler");
    QString secilen;
    u4listAcBaglanti(istek, db, secilen);
    const double fisno = secilen.toDouble();
    // Closing the list without a choice leaves the text empty, which converts to 0 and ends here.
    if (fisno <= 0) return;
    // The voucher's stored type decides which kind and screen code the form is opened with; an
    // unknown type opens nothing.
    const StokFisTipi* tip = stokFisTipiAdi(
        db.scalar(QStringLiteral("select FISTURU from STKFIS where FISNO=:FISNO"), {{QStringLiteral("FISNO"), fisno}}).toString());
    if (!tip) return;
    openDeclaredForm(QStringLiteral("Turetimhar"), {.owner = this, .tur = tip->kod, .ekran = tip->ekranKodu, .no = fisno});
}

void Tfemir::SiparisTakipClick()
{
    siph2uretAc(true, 0, this);
}

void Tfemir::siparisSatiriAktar(double SIPHNO, const QString& STOKKOD, const QString& BIRIM, const QString& KODU,
                                double MIKTAR)
{
    if (!dSet.Active()) return;
    // The row is put into edit only when it isn't already being edited or inserted, so a new order
    // keeps its state and number. The values are only set here; the user still has to save, and
    // the checks run then.
    if (dSet.State() != DataSetState::Edit && dSet.State() != DataSetState::Insert) dSet.Edit();
    dSet.FieldByName(QStringLiteral("SIPHNO")).setValue(SIPHNO);
    dSet.FieldByName(QStringLiteral("STOKKOD")).setValue(STOKKOD);
    dSet.FieldByName(QStringLiteral("BIRIM")).setValue(BIRIM);
    dSet.FieldByName(QStringLiteral("KODU")).setValue(KODU);
    dSet.FieldByName(QStringLiteral("MIKTAR")).setValue(MIKTAR);
}

void Tfemir::SatinalmaSiparisiClick()
{
    if (!dSet.Active() || dSet.IsEmpty()) return;
    emirsiparisAc(str("RECETEKOD"), dSet.FieldByName(QStringLiteral("UREFNO")).asFloat(),
                  dSet.FieldByName(QStringLiteral("MIKTAR")).asFloat());
}

void Tfemir::SeriNoGirisiClick()
{
    if (!dSet.Active() || dSet.IsEmpty()) return;
    // The entries go into the buffer that kontroller later hands to the vouchers.
    topluserinoAc(QStringLiteral("UREFNO"), tmpTopSerino, dSet);
}

Tfemir* emirAc(bool SorguModu, bool YeniKayit, const QString& StokKod, const QString& ReceteKod,
               const QString& SabitFiltre, const QString& ListeGizle, const QString&, const Params& Parametreler)
{
    FormOptions o;
    o.sorgu = SorguModu;
    o.yeni = YeniKayit;
    o.filtre = SabitFiltre;
    o.parametreler = Parametreler;
    o.liste = ListeGizle;
    // The presets are set in this callback because MasterShow reads them when it fills a new
    // record. It captures the arguments by reference, so it may run only while this call lasts.
    return openForm<Tfemir>(o, [&](Tfemir& f) {
        f.OnStokKod = StokKod;
        f.OnReceteKod = ReceteKod;
    });
}

void declareEmir()
{
    // Opened through the registry the form gets no stock or recipe code, so a new order starts
    // without presets.
    declareForm(DeclaredForm{Tfemir::declaration(), [](const FormOptions& o) -> QWidget* {
                                 return emirAc(o.sorgu, o.yeni, QString(), QString(), o.filtre, o.liste, QString());
                             }});
}

} // namespace vx
