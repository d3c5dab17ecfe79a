/*
 * Holds the trip form and the register base under it. The base works in two steps around the
 * framework's MasterShow: prepareRegister creates fields and the stamp page before it,
 * bindRegister attaches the handlers after it, and from then on a new KODU or another record
 * re-reads the account. EVRAKNOChange remembers the prefix and the number it completed, and
 * checkCompletedNumber uses both at save time to draw a new number if that one is taken. The trip
 * form adds totals, a document panel tied to REFNO, and the checks before saving and deleting.
 */
#include "organiser/seyahat.h"
#include "organiser/recordstamps.h"

#include "core/db/rowlock.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dbcontrols.h"
#include "framework/dokyonet.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QVBoxLayout>

namespace vx {

// --- Shared by the trip register and the document log --------------------------------

OfficeRegisterForm::OfficeRegisterForm(QWidget* parent, const QString& stampScreen)
    : TfBaseFormDBM(parent), firma(nullptr, QStringLiteral("select KODU,FIRMA from KART where KODU=:KODU")),
      m_stampScreen(stampScreen)
{
    tsKayitBilgileri = addEntryPage("tsKayitBilgileri", "Kayıt Bilgileri");
}

QString OfficeRegisterForm::text(const char* field) const
{
    const Field* f = dSet.Active() ? dSet.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

// A closed data set or a column that isn't there counts as 0, so the sums built on it still work.
double OfficeRegisterForm::number(const char* field) const
{
    const Field* f = dSet.Active() ? dSet.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asFloat() : 0;
}

QString OfficeRegisterForm::dateText(const Field& f)
{
    return f.isNull() ? QString() : f.asDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
}

void OfficeRegisterForm::prepareRegister()
{
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    firma.Connection = Baglanti;
    // Fields are created only when there are none yet, so a second call keeps those in place along
    // with their handlers.
    if (dSet.fieldCount() == 0 && Baglanti) u4AlanlariYapBag(DosyaAdi, dSet, *Baglanti);
    if (Field* r = dSet.FindField(QStringLiteral("REFNO"))) r->DisplayFormat = QStringLiteral("0");
    for (const char* stamp : {"RECINSTAR", "RECUPDTAR"})
        if (Field* t = dSet.FindField(QLatin1String(stamp))) t->DisplayFormat = QStringLiteral("dd.MM.yyyy hh:mm");
    // The column looks its text up in firma, which holds just the account firmaRefresh read last,
    // not the whole of KART.
    if (!dSet.FindField(QStringLiteral("FIRMA"))) {
        Field& f = dSet.addLookupField(QStringLiteral("FIRMA"), u'V', 50, QStringLiteral("KODU"), &firma,
                                       QStringLiteral("KODU"), QStringLiteral("FIRMA"));
        f.DisplayLabel = QStringLiteral("Firma");
        f.ReadOnly = true;
    }
    QString ekleme, zorunlu; // the stamps are never required
    u4EkranYap(this, m_stampScreen, &dSource, tsKayitBilgileri, ekleme, zorunlu, false);
}

void OfficeRegisterForm::bindRegister()
{
    if (Field* f = dSet.FindField(QStringLiteral("EVRAKNO"))) f->OnChange = [this](Field& e) { EVRAKNOChange(e); };
    if (Field* f = dSet.FindField(QStringLiteral("KODU"))) f->OnChange = [this](Field&) { firmaRefresh(); };
    // A notice without a field is taken as a move to another record. A change of one field needs
    // no read here, since KODU has its own handler.
    dSource.OnDataChange = [this](DataSource&, const Field* f) {
        if (!f) firmaRefresh();
    };
    // Set after the handlers are in place; until then firmaRefresh returns at once, so nothing is
    // read for a form that is still being built.
    m_bound = true;
    firmaRefresh();
}

void OfficeRegisterForm::firmaRefresh()
{
    if (!m_bound || !Baglanti) return;
    firma.Close();
    firma.Parameters = {{QStringLiteral("KODU"), text("KODU")}};
    firma.Open();
    // firma was reopened without any change in dSet, so the FIRMA control is reset by hand; one
    // that isn't on the panel or isn't data-aware is skipped.
    if (auto* a = dynamic_cast<DataAware*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("FIRMA")))) a->link().reset();
}

void OfficeRegisterForm::EVRAKNOChange(Field& f)
{
    const QString typed = f.asString().trimmed();
    // A text that already fills the field is left as typed, because no number would fit behind it.
    if (!typed.endsWith(u'-') || typed.size() == f.Size) return;
    // The hyphen stays part of the prefix: "AB-" with a next number of 15 becomes "AB-15". A lone
    // "-" asks for a number without a prefix and gives "15".
    const QString prefix = typed == QLatin1String("-") ? QString() : typed;
    const QString completed = prefix + u4EvrakSiraNo(prefix, DosyaAdi, QString());
    m_prefix = prefix;
    m_completed = completed;
    f.setValue(completed);
}

void OfficeRegisterForm::checkCompletedNumber()
{
    // Only a number completed here and still unchanged is checked; one typed or altered by hand
    // passes through.
    if (m_completed.isEmpty() || text("EVRAKNO") != m_completed) return;
    Database& db = *Baglanti;
    // The counter row of the table is held until the save ends, so two saves of numbers
    // completed from one prefix check one after the other.
    db.scalar(QStringLiteral("select FLAGNO from NOLAR where FLAG=:FLAG") + rowLockClause(db.dialect()),
              {{QStringLiteral("FLAG"), DosyaAdi + QStringLiteral("REFNO")}});
    // Leaving out the record's own REFNO keeps a saved record from finding itself as the other
    // user of the number.
    const Params p{{QStringLiteral("EVRAKNO"), m_completed}, {QStringLiteral("REFNO"), dSet.FieldByName(QStringLiteral("REFNO")).value()}};
    const bool taken =
        db.scalar(QStringLiteral("select count(*) from ") + DosyaAdi + QStringLiteral(" where EVRAKNO=:EVRAKNO and REFNO<>:REFNO"), p)
            .toInt()
        > 0;
    if (!taken) return;
    const QString old = m_completed;
    const QString drawn = m_prefix + u4EvrakSiraNo(m_prefix, DosyaAdi, QString());
    // Remembered as the completed number, so if this save fails and is repeated the new number is
    // checked again too.
    m_completed = drawn;
    dSet.FieldByName(QStringLiteral("EVRAKNO")).setValue(drawn);
    // Shown after the commit, so a save that is rolled back announces nothing and the counter row
    // isn't held while the message is open. The texts are captured by value because this function
    // has returned by then.
    db.afterCommit([old, drawn] {
        u4Uyari(old + QStringLiteral(" evrak numarası başka bir kullanıcı tarafından kullanıldı.\r\nKayıt ") + drawn
                + QStringLiteral(" evrak numarası ile yapıldı."));
    });
}

void OfficeRegisterForm::stampRecord()
{
    // The vx:: is needed: inside the class the plain name finds this member, which takes no
    // argument.
    vx::stampRecord(dSet);
}

void OfficeRegisterForm::auditDelete(const QString& bilgi)
{
    // Through qint64 because a double would be printed with six significant digits: 1234567 would
    // become 1.23457e+06.
    u4LogBilgiEkle(DosyaAdi, QStringLiteral("D"), QStringLiteral("REFNO=") + QString::number(qint64(number("REFNO"))),
                   QString(), bilgi);
}

void OfficeRegisterForm::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // A number left over from the previous record could equal one typed by hand here, which would
    // then be redrawn on saving.
    m_prefix.clear();
    m_completed.clear();
}

void OfficeRegisterForm::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    m_prefix.clear();
    m_completed.clear();
}

// --- Trips ---------------------------------------------------------------------------

namespace {
// A change in any of these runs tutarChange. TOPTUTAR and KAZANC, which it writes, must stay out
// of the list or it would set itself off again.
const char* const kTutarlar[] = {"YOLTUTAR", "YEMEKTUTAR", "OTELTUTAR", "DIGER", "GUN", "GUNLUKUCR"};
}

const FormDeclaration& Tfseyahat::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfseyahat"),
                                   .table = QStringLiteral("SEYAHAT"),
                                   .module = QStringLiteral("M_SEYAHAT"),
                                   .screen = QStringLiteral("0962"),
                                   .caption = QStringLiteral("Seyahat Takibi"),
                                   .menuCodes = {QStringLiteral("0303")}};
    return d;
}

Tfseyahat::Tfseyahat(QWidget* parent) : OfficeRegisterForm(parent, QStringLiteral("0963"))
{
    takeDeclaration(declaration());
    tsDokYonet = addEntryPage("tsDokYonet", "Döküman Yönetimi");
    auto* l = new QVBoxLayout(tsDokYonet);
    l->setContentsMargins(0, 0, 0, 0);
    DokYonet1 = new TDokYonet(tsDokYonet);
    DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
    DokYonet1->DokMasterDataSet = &dSet;
    // The two lists pair up by position: the trip's REFNO is the document's SEYAHATNO, and KODU is
    // KODU.
    DokYonet1->DokMasterDataSetFields = QStringLiteral("REFNO;KODU");
    DokYonet1->DokBelgeDataSetFields = QStringLiteral("SEYAHATNO;KODU");
    l->addWidget(DokYonet1);
}

void Tfseyahat::MasterShow()
{
    prepareRegister();
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    bindRegister();
    for (const char* name : kTutarlar)
        if (Field* f = dSet.FindField(QLatin1String(name))) f->OnChange = [this](Field& t) { tutarChange(t); };
    // Until here belge_refresh does nothing, so calls made while the base shows the form don't
    // load documents. When the list tab is hidden, the next line makes up for that.
    m_ready = true;
    if (!listTabVisible()) belge_refresh();
}

void Tfseyahat::tutarChange(Field&)
{
    if (!dSet.Active()) return;
    // Values can only be set on a record in edit, so a browsed one is opened for editing first.
    if (dSet.State() == DataSetState::Browse) dSet.Edit();
    // Costs of 100, 50, 200 and 0 give a TOPTUTAR of 350; 3 days at 400 give a KAZANC of 1200.
    // Both are computed afresh from the fields, never added to.
    dSet.FieldByName(QStringLiteral("TOPTUTAR"))
        .setValue(number("YOLTUTAR") + number("YEMEKTUTAR") + number("OTELTUTAR") + number("DIGER"));
    dSet.FieldByName(QStringLiteral("KAZANC")).setValue(number("GUN") * number("GUNLUKUCR"));
}

void Tfseyahat::belge_refresh()
{
    if (m_ready && dSet.Active()) DokYonet1->Yenile();
}

void Tfseyahat::TabSheet1Show()
{
    OfficeRegisterForm::TabSheet1Show();
    belge_refresh();
}

void Tfseyahat::dSetNewRecord()
{
    OfficeRegisterForm::dSetNewRecord();
    // The number is drawn before the refresh below, so the panel is loaded for the new trip and
    // not for the one shown before.
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAlBag(QStringLiteral("SEYAHATREFNO"), QStringLiteral("SEYAHAT"), QStringLiteral("REFNO"), *Baglanti));
    belge_refresh();
}

void Tfseyahat::dSetBeforePost()
{
    OfficeRegisterForm::dSetBeforePost();
    // The refusing checks come first, so a record that is turned away neither locks the counter
    // row nor draws a number; the stamps go on last.
    if (!u4DonemKontrol(dSet.FieldByName(QStringLiteral("BASTARIH")).asDateTime())) Abort();
    u4BosAlanKontrol(dSet);
    checkCompletedNumber();
    stampRecord();
}

void Tfseyahat::deleteQuestions()
{
    OfficeRegisterForm::deleteQuestions();
    if (!u4DonemKontrol(dSet.FieldByName(QStringLiteral("BASTARIH")).asDateTime())) Abort();
}

void Tfseyahat::dSetBeforeDelete()
{
    OfficeRegisterForm::dSetBeforeDelete();
    // Documents refer to the trip by SEYAHATNO and go before it. The audit text below also has to
    // be built here, while the trip is still the current record.
    Baglanti->exec(QStringLiteral("delete from BELGE where SEYAHATNO=:SEYAHATNO"),
                   {{QStringLiteral("SEYAHATNO"), dSet.FieldByName(QStringLiteral("REFNO")).value()}});
    auditDelete(QStringLiteral("Kodu: ") + text("KODU") + QStringLiteral(",Tarih: ")
                + dateText(dSet.FieldByName(QStringLiteral("BASTARIH"))) + QStringLiteral(",Gidilen Yer: ")
                + text("GIDILENYER") + QStringLiteral(",EvrakNo: ") + text("EVRAKNO"));
}

void Tfseyahat::dSetAfterDelete()
{
    OfficeRegisterForm::dSetAfterDelete();
    belge_refresh();
}

void Tfseyahat::dSetAfterCancel()
{
    OfficeRegisterForm::dSetAfterCancel();
    belge_refresh();
}

Tfseyahat* seyahatAc()
{
    return openForm<Tfseyahat>({});
}

void declareSeyahat()
{
    declareForm<Tfseyahat>();
}

} // namespace vx
