#include "framework/belgeformu.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/recordcycle.h"
#include "core/u4log.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

namespace {

bool duzenleniyor(const DataSet* d)
{
    return d && (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert);
}

QString noMetni(double no)
{
    return QString::number(no, 'f', 0);
}

} // namespace

TfBelgeFormu::TfBelgeFormu(QWidget* parent) : TfBaseFormDBMD(parent) {}

double TfBelgeFormu::belgeNo() const
{
    const DataSet* m = dSource.dataSet();
    const Field* f = m ? m->FindField(belge.anahtar) : nullptr;
    return f ? f->asFloat() : 0;
}

// --- One document alone ------------------------------------------------------------------------

bool TfBelgeFormu::tekBelgeSec(double no, bool bulunmasaDa)
{
    m_tekBelge = !YeniKayitModu && no > 0;
    m_bulundu = true;
    if (!m_tekBelge) return true;
    const QString ad = QStringLiteral("VX_G") + belge.anahtar;
    const QString kendi = belge.anahtar + QStringLiteral("=:") + ad;
    const QString kosul = SabitFiltre.trimmed().isEmpty() ? kendi : u'(' + SabitFiltre + QStringLiteral(") and ") + kendi;
    Params p = SabitParametreler;
    p.emplace_back(ad, no);
    Database& db = Baglanti ? *Baglanti : dbDeri().connection();
    m_bulundu = db.scalar(QStringLiteral("select count(*) from ") + belge.tablo + QStringLiteral(" where ") + kosul, p).toInt() > 0;
    if (m_bulundu || bulunmasaDa) {
        SabitFiltre = kosul;
        SabitParametreler = p;
        SorguModu = false;
        ListeGizle = QStringLiteral("1");
    }
    return m_bulundu;
}

bool TfBelgeFormu::tekBelgeYoksaUyar()
{
    if (m_bulundu) return false;
    u4Uyari(QStringLiteral("Kayıt bulunamadı"));
    return true;
}

// --- The save's checks -------------------------------------------------------------------------

void TfBelgeFormu::saveQuestions()
{
    TfBaseFormDBMD::saveQuestions();
    if (!tanimli() || !kontrolEdilsin()) return;
    try {
        if (duzenleniyor(detail())) detail()->Post();
        belgeKontrolu();
    } catch (const SilentAbort&) {
        kontrolReddedildi();
        if (belge.kontrolReddiBildirilir) u4Uyari(cycle().policy().texts.saveFailed);
        throw;
    }
}

// --- The delete --------------------------------------------------------------------------------

void TfBelgeFormu::deleteQuestions()
{
    TfBaseFormDBMD::deleteQuestions();
    if (!tanimli()) return;
    try {
        silmeKontrolleri();
        const DataSet* m = dSource.dataSet();
        if (!u4DonemKontrol(m->FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
        silmeSorulari();
        // Asked before the transaction.
        m_belgeLinkleriSilinsin =
            !belge.belgeSutunu.isEmpty()
            && u4Mesaj(QStringLiteral("Döküman/Belge linkleri silinsin mi?"), QStringLiteral("Dikkat"), 1) == mrYes;
    } catch (...) {
        silmeReddedildi();
        throw;
    }
}

void TfBelgeFormu::dSetBeforeDelete()
{
    TfBaseFormDBMD::dSetBeforeDelete();
    if (!tanimli()) return;
    Database& db = *Baglanti;
    silmeOncesi();
    const double no = belgeNo();
    const QString metin = noMetni(no);
    u4LogKaydetBag(belge.tablo, belge.anahtar + u'=' + metin, QString(), QStringLiteral("D"), 0, false, db);
    if (m_belgeLinkleriSilinsin)
        db.exec(QStringLiteral("DELETE FROM BELGE WHERE ") + belge.belgeSutunu + QStringLiteral("=:NO"), {{QStringLiteral("NO"), no}});
    belgeyiSil(db, no);
    if (!belge.silmeLogu.isEmpty())
        u4LogBilgiEkle(belge.silmeLogu, QStringLiteral("D"), QStringLiteral("OLD") + belge.anahtar + u'=' + metin, QString(),
                       silmeBilgisi());
}

} // namespace vx
