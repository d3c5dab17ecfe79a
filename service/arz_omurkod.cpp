#include "service/arz_omurkod.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/openform.h"
#include "framework/u4listac.h"
#include "service/bellektablosu.h"

#include <QScopedValueRollback>
#include <QSplitter>

#include <algorithm>

namespace vx {

namespace {

const QString kOMURKOD = QStringLiteral("OMURKOD");
const QString kMODEL = QStringLiteral("MODEL");
const QString kOmurKosulu = QStringLiteral("FALAN='OMURKOD'");

// A life code of the code list; a missing one offers its new record.
bool omurKodVar(const QString& kod)
{
    QString sonuc;
    u4KodKontrol(QStringLiteral("OKOD"), QStringLiteral("OKOD"), kOmurKosulu, QString(), QString(), QStringLiteral("0"),
                 kod, sonuc);
    return sonuc != QLatin1String("0");
}

} // namespace

const FormDeclaration& Tfarz_omurkod::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfarz_omurkod"),
                                   .table = QStringLiteral("OTAKIPM"),
                                   .module = QStringLiteral("M_TNM_OMURKOD"),
                                   .screen = QStringLiteral("0182"),
                                   .caption = QStringLiteral("Model Ömürlü Kodları"),
                                   .returnField = kMODEL,
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("311325")}};
    return d;
}

Tfarz_omurkod::Tfarz_omurkod(QWidget* parent) : Tfmastdet2i(parent), otakipm(nullptr, QStringLiteral("OTAKIPM"))
{
    takeDeclaration(declaration());
    useLiveMaster(otakipm);
    // Not a declared detail: the rules hang on the model typed into a new header, which a
    // declared detail would follow (reading the rules again as the model is typed), and a
    // new rule holds REFNO 1 until the save numbers them all; the form reads and writes them.
    dSourceh.setDataSet(&otakiph);
    otakiph.OnNewRecord = [this](DataSet&) { otakiphNewRecord(); };
}

Tfarz_omurkod::~Tfarz_omurkod()
{
    dSourceh.setDataSet(nullptr);
}

void Tfarz_omurkod::MasterShow()
{
    Database& db = dbDeri().connection();
    otakipm.Connection = &db;
    if (otakipm.fieldCount() == 0) u4AlanlariYapBag(otakipm.TableName, otakipm, db);
    if (otakiph.fieldCount() == 0) {
        u4AlanlariYapBag(QStringLiteral("OTAKIPH"), otakiph, db);
        // A changed life code must be in the code list; a refusal keeps the old one.
        otakiph.FieldByName(kOMURKOD).OnValidate = [this](Field& f) {
            if (SatirYukleniyor || f.asString().isEmpty()) return;
            if (!omurKodVar(f.asString())) Abort();
        };
        otakiph.Open();
    }
    Tfmastdet2i::MasterShow();
    Splitter1->setSizes({100, 400});

    GridDef kolonlar;
    QString baslik, alanlar;
    u4cxListeSahaYapBag(&kolonlar, nullptr, QStringLiteral("L_OTAKIPH"), baslik, alanlar, db);
    cxGrid1->setGridDef(kolonlar);
    cxGrid1->setColumnButton(kOMURKOD, [this] { OmurkodButtonClick(); });
    if (ListeGizle == QLatin1String("1")) detail_refresh();
    if (YeniKayitModu) cxGrid1->setFocus();
}

void Tfarz_omurkod::Data2Temp()
{
    QScopedValueRollback yukleniyor(SatirYukleniyor, true);
    Query q(*otakipm.Connection, QStringLiteral("select * from OTAKIPH where MODEL=:MODEL order by REFNO"));
    const bool var = otakipm.Active() && !otakipm.IsEmpty();
    q.bind(kMODEL, var || otakipm.State() == DataSetState::Insert ? otakipm.FieldByName(kMODEL).value() : QVariant());
    q.exec();
    bellekTablosunuDoldur(otakiph, q);
}

void Tfarz_omurkod::Temp2Data()
{
    QScopedValueRollback yaziliyor(SatirYukleniyor, true);
    bekleyenSatiriKaydet(otakiph);
    Query sil(*otakipm.Connection, QStringLiteral("delete from OTAKIPH where MODEL=:MODEL"));
    sil.bind(kMODEL, otakipm.FieldByName(kMODEL).value());
    sil.exec();
    for (const QVariantMap& s : bellekSatirlari(otakiph)) otakiphupd(s);
}

void Tfarz_omurkod::otakiphupd(const QVariantMap& satir)
{
    Database& db = *otakipm.Connection;
    db.exec(QStringLiteral("INSERT INTO OTAKIPH "
                           "(REFNO,MODEL,OMURKOD,ORTOMUR,DEMOOMUR,OMURMIKHESAP)"
                           " VALUES "
                           "(:REFNO,:MODEL,:OMURKOD,:ORTOMUR,:DEMOOMUR,:OMURMIKHESAP)"),
            {{QStringLiteral("REFNO"),
              u4NumaraAlBag(QStringLiteral("OTAKIPHNO"), QStringLiteral("OTAKIPH"), QStringLiteral("REFNO"), db)},
             {kMODEL, otakipm.FieldByName(kMODEL).value()},
             {kOMURKOD, satir.value(kOMURKOD).toString()},
             {QStringLiteral("ORTOMUR"), tamSayi(satir.value(QStringLiteral("ORTOMUR")))},
             {QStringLiteral("DEMOOMUR"), tamSayi(satir.value(QStringLiteral("DEMOOMUR")))},
             {QStringLiteral("OMURMIKHESAP"), satir.value(QStringLiteral("OMURMIKHESAP")).toString()}});
}

void Tfarz_omurkod::otakiphNewRecord()
{
    if (SatirYukleniyor) return;
    QScopedValueRollback yeni(SatirYukleniyor, true);
    // REFNO only holds the line until the save numbers it.
    otakiph.FieldByName(QStringLiteral("REFNO")).setValue(1);
    otakiph.FieldByName(kMODEL).setValue(otakipm.FieldByName(kMODEL).value());
    otakiph.FieldByName(QStringLiteral("OMURMIKHESAP")).setValue(QStringLiteral("H"));
}

void Tfarz_omurkod::OmurkodButtonClick()
{
    if (!cxGrid1->model()->Editable) return;
    QString sonuc;
    u4listAc(QStringLiteral("OKOD"), kOmurKosulu, QString(), QStringLiteral("OKOD"), QStringLiteral("OKOD"), QString(),
             &otakiph, otakiph.FieldByName(kOMURKOD).asString(), QString(), QString(), sonuc);
    if (sonuc.isEmpty()) return;
    if (otakiph.State() == DataSetState::Browse) otakiph.Edit();
    otakiph.FieldByName(kOMURKOD).setValue(sonuc);
}

void Tfarz_omurkod::TabSheet1Show()
{
    Tfmastdet2i::TabSheet1Show();
    if (!YeniKayitModu && otakipm.Active() && otakipm.State() != DataSetState::Insert) detail_refresh();
    Splitter1->setSizes({100, std::max(1, Splitter1->height() - 100)});
}

void Tfarz_omurkod::DBGrid1DblClick()
{
    Tfmastdet2i::DBGrid1DblClick();
    if (otakipm.State() != DataSetState::Insert) detail_refresh();
}

void Tfarz_omurkod::dSetNewRecord()
{
    Tfmastdet2i::dSetNewRecord();
    Data2Temp();
    otakiph.Append();
}

void Tfarz_omurkod::saveQuestions()
{
    Tfmastdet2i::saveQuestions();
    {
        QScopedValueRollback yaziliyor(SatirYukleniyor, true);
        bekleyenSatiriKaydet(otakiph);
    }
    const std::vector<QVariantMap> satirlar = bellekSatirlari(otakiph);
    if (satirlar.empty()) reddet(QStringLiteral("Hareket girilmemiş"));
    for (const QVariantMap& s : satirlar) {
        const QString kod = s.value(kOMURKOD).toString();
        if (kod.trimmed().isEmpty()) reddet(QStringLiteral("Ömür kod giriniz"));
        if (!omurKodVar(kod)) Abort();
    }
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const QString kod = satirlar[i].value(kOMURKOD).toString();
        for (size_t j = 0; j < i; ++j)
            if (satirlar[j].value(kOMURKOD).toString().compare(kod, Qt::CaseInsensitive) == 0)
                reddet(QStringLiteral("Aynı omur kod kullanılmış"));
    }
}

void Tfarz_omurkod::dSetBeforePost()
{
    Tfmastdet2i::dSetBeforePost();
    Temp2Data();
    // Read back once the save has committed; a failed save keeps the rules as typed.
    otakipm.Connection->afterCommit([this] { Data2Temp(); });
}

void Tfarz_omurkod::dSetAfterCancel()
{
    Tfmastdet2i::dSetAfterCancel();
    Data2Temp();
}

void Tfarz_omurkod::dSetBeforeDelete()
{
    Tfmastdet2i::dSetBeforeDelete();
    // The parts already made from these rules stay with their systems.
    otakipm.Connection->exec(QStringLiteral("DELETE FROM OTAKIPH WHERE MODEL=:MODEL"),
                             {{kMODEL, otakipm.FieldByName(kMODEL).value()}});
}

void Tfarz_omurkod::dSetAfterDelete()
{
    Tfmastdet2i::dSetAfterDelete();
    Data2Temp();
}

Tfarz_omurkod* arz_omurkodAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle)
{
    return openForm<Tfarz_omurkod>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle});
}

} // namespace vx
