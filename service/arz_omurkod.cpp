#include "service/arz_omurkod.h"

#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/bellektablosu.h"
#include "framework/openform.h"
#include "framework/u4listac.h"

#include <QScopedValueRollback>
#include <QSplitter>

namespace vx {

namespace {

const QString kOMURKOD = QStringLiteral("OMURKOD");
const QString kMODEL = QStringLiteral("MODEL");
const QString kOmurKosulu = QStringLiteral("FALAN='OMURKOD'");

// A life code of the code list; a missing one offers its new record.
bool omurKodVar(const QString& kod)
{
    return kodListede(QStringLiteral("OKOD"), QStringLiteral("OKOD"), kOmurKosulu, QString(), kod);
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

Tfarz_omurkod::Tfarz_omurkod(QWidget* parent)
    : Tfmastdet2i(parent), otakipm(nullptr, QStringLiteral("OTAKIPM")),
      m_kurallar{otakiph, QStringLiteral("select * from OTAKIPH where MODEL=:MODEL order by REFNO"),
                 QStringLiteral("delete from OTAKIPH where MODEL=:MODEL"),
                 satirEkler({.tablo = QStringLiteral("OTAKIPH"),
                             .baslikAlanlari = {"MODEL"},
                             .metinler = {"OMURKOD", "OMURMIKHESAP"},
                             .tamSayilar = {"ORTOMUR", "DEMOOMUR"},
                             .sayac = QStringLiteral("OTAKIPHNO"),
                             .refAlan = QStringLiteral("REFNO")}),
                 SatirYukleniyor}
{
    takeDeclaration(declaration());
    useLiveMaster(otakipm);
    belge.tablolar = {{&otakipm, "OTAKIPM"}, {&otakiph, "OTAKIPH", {}, false}};
    // Not a declared detail: the rules hang on the model typed into a new header, which a
    // declared detail would follow (reading the rules again as the model is typed), and a
    // new rule holds REFNO 1 until the save numbers them all; the form reads and writes them.
    dSourceh.setDataSet(&otakiph);
    otakiph.OnNewRecord = [this](DataSet&) {
        if (SatirYukleniyor) return;
        QScopedValueRollback yeni(SatirYukleniyor, true);
        // REFNO only holds the line until the save numbers it.
        otakiph.FieldByName(QStringLiteral("REFNO")).setValue(1);
        otakiph.FieldByName(kMODEL).setValue(otakipm.FieldByName(kMODEL).value());
        otakiph.FieldByName(QStringLiteral("OMURMIKHESAP")).setValue(QStringLiteral("H"));
    };
    satirlarYenilenir([this] { Data2Temp(); }, 100);
}

Tfarz_omurkod::~Tfarz_omurkod()
{
    dSourceh.setDataSet(nullptr);
}

void Tfarz_omurkod::MasterShow()
{
    verileriBagla();
    if (!otakiph.Active()) {
        // A changed life code must be in the code list; a refusal keeps the old one.
        otakiph.FieldByName(kOMURKOD).OnValidate = [this](Field& f) {
            if (SatirYukleniyor || f.asString().isEmpty()) return;
            if (!omurKodVar(f.asString())) Abort();
        };
        otakiph.Open();
    }
    Tfmastdet2i::MasterShow();
    Splitter1->setSizes({100, 400});
    cxSatirSekli(*cxGrid1, QStringLiteral("L_OTAKIPH"), true);
    satirKodListesi(*cxGrid1, otakiph, kOMURKOD,
                    {.Table = QStringLiteral("OKOD"),
                     .Filter = kOmurKosulu,
                     .KeyField = QStringLiteral("OKOD"),
                     .ReturnFields = QStringLiteral("OKOD"),
                     .CallerDataSet = &otakiph});
    if (ListeGizle == QLatin1String("1")) Data2Temp();
    if (YeniKayitModu) cxGrid1->setFocus();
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
    const std::vector<QVariantMap> satirlar = girilenSatirlar(m_kurallar);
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
    bellekSatirlariniYaz(m_kurallar);
    // Read back once the save has committed; a failed save keeps the rules as typed.
    otakipm.Connection->afterCommit([this] { Data2Temp(); });
}

void Tfarz_omurkod::dSetBeforeDelete()
{
    Tfmastdet2i::dSetBeforeDelete();
    // The parts already made from these rules stay with their systems.
    bellekSatirlariniSil(m_kurallar);
}

Tfarz_omurkod* arz_omurkodAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle)
{
    return openForm<Tfarz_omurkod>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle});
}

} // namespace vx
