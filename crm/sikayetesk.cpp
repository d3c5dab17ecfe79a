/*
 * Edits one escalation of a complaint and carries its state over to the complaint. sikayeteskAc
 * hands the form its caller, account and complaint number, which dSetNewRecord writes into a new
 * row. Three queries, one for the account and two for the persons, feed read-only name fields and
 * are reopened when one of their codes changes. A save checks the codes, updates SIKAYET in the
 * same transaction and opens the mail form after the commit. Closing reloads the caller's
 * escalation list, positioned on this row.
 */
#include "crm/sikayetesk.h"

#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "crm/sikayet.h"
#include "crm/sikayetkurallari.h"
#include "framework/dbcontrols.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QAction>
#include <QMenu>

namespace vx {

const FormDeclaration& Tfsikayetesk::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfsikayetesk"),
                                   .table = QStringLiteral("SIKAYETESK"),
                                   .screen = QStringLiteral("0952"),
                                   .caption = QStringLiteral("Ticket Eskalasyon")};
    return d;
}

// eskyapan and eskedilen read the same table, but each needs its own query because two different
// persons are shown at once. All three queries get their connection in MasterShow.
Tfsikayetesk::Tfsikayetesk(QWidget* parent)
    : TfBaseFormDBM(parent), kart(nullptr, QStringLiteral("select * from KART where KODU=:KODU")),
      eskyapan(nullptr, QStringLiteral("select * from PERS where PKODU=:ESKYAPAN")),
      eskedilen(nullptr, QStringLiteral("select * from PERS where PKODU=:ESKEDILEN"))
{
    takeDeclaration(declaration());
    ppEsk = addOperationsMenu("ppEsk", sbIslemler);
    MailGonder1 = addOperation(ppEsk, "İlgiliye Mail Gönder", QKeySequence(), [this] { MailGonder1Click(); });
    CariKart1 = addOperation(ppEsk, "Cari Kart", QKeySequence(Qt::Key_F5), [this] { CariKart1Click(); });
}

// Empty for a closed data set or a missing field, so lookupsRefresh can pass the result on as a
// parameter without checks of its own.
QString Tfsikayetesk::text(const char* field) const
{
    const Field* f = dSet.Active() ? dSet.FindField(QLatin1String(field)) : nullptr;
    return f ? f->asString() : QString();
}

// Numbers, not amounts.
void Tfsikayetesk::EkAlanlariYap()
{
    TfBaseFormDBM::EkAlanlariYap();
    for (const char* f : {"ESKNO", "SKREFNO", "ESKSURE"})
        if (Field* x = dSet.FindField(QLatin1String(f))) {
            x->DisplayFormat = QStringLiteral("0");
            x->EditFormat = QStringLiteral("0");
        }
}

void Tfsikayetesk::MasterShow()
{
    ListeKodu = QStringLiteral("L_SIKAYETESK");
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    for (QueryDataSet* q : {&kart, &eskyapan, &eskedilen}) q->Connection = Baglanti;
    if (dSet.fieldCount() == 0 && Baglanti) u4AlanlariYapBag(DosyaAdi, dSet, *Baglanti);
    // FIRMA stands for all three lookups, so a repeated call does not add them twice.
    if (!dSet.FindField(QStringLiteral("FIRMA"))) {
        // `key` is the field of the escalation, `lookupKey` and `result` are columns of the query.
        // ESKYAPANADI, for example, takes ADSOYAD from the eskyapan row whose PKODU equals
        // ESKYAPAN.
        const struct {
            const char *name, *caption, *key;
            QueryDataSet* from;
            const char *lookupKey, *result;
            int size;
        } lookups[] = {{"FIRMA", "Firma", "KODU", &kart, "KODU", "FIRMA", 50},
                       {"ESKYAPANADI", "Eskale Yapan", "ESKYAPAN", &eskyapan, "PKODU", "ADSOYAD", 150},
                       {"ESKEDILENADI", "Eskale Edilen", "ESKEDILEN", &eskedilen, "PKODU", "ADSOYAD", 150}};
        for (const auto& l : lookups) {
            Field& f = dSet.addLookupField(QLatin1String(l.name), u'V', l.size, QLatin1String(l.key), l.from,
                                           QLatin1String(l.lookupKey), QLatin1String(l.result));
            f.DisplayLabel = QString::fromUtf8(l.caption);
            f.ReadOnly = true;
        }
    }
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    // Any of the three codes renews all the lookups. The handlers do nothing until m_ready is set
    // below, and the direct call after it loads the first values.
    for (const char* name : {"KODU", "ESKYAPAN", "ESKEDILEN"})
        if (Field* f = dSet.FindField(QLatin1String(name))) f->OnChange = [this](Field&) { lookupsRefresh(); };
    m_ready = true;
    lookupsRefresh();
}

void Tfsikayetesk::lookupsRefresh()
{
    if (!m_ready || !Baglanti) return;
    const struct {
        QueryDataSet* q;
        const char *param, *field;
    } qs[] = {{&kart, "KODU", "KODU"}, {&eskyapan, "ESKYAPAN", "ESKYAPAN"}, {&eskedilen, "ESKEDILEN", "ESKEDILEN"}};
    // A parameter takes effect when the query is opened, so each one is closed, given its code and
    // opened again.
    for (const auto& x : qs) {
        x.q->Close();
        x.q->Parameters = {{QLatin1String(x.param), text(x.field)}};
        x.q->Open();
    }
    // Only after the three queries are open again are the name controls reset, so that they read
    // the new rows.
    for (const char* name : {"FIRMA", "ESKYAPANADI", "ESKEDILENADI"})
        if (auto* a = dynamic_cast<DataAware*>(u4EkranKontrolBul(GirisPaneli, QLatin1String(name)))) a->link().reset();
}

void Tfsikayetesk::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    auto set = [this](const char* field, const QVariant& v) { dSet.FieldByName(QLatin1String(field)).setValue(v); };
    // Drawn at the start of the record, since the ticket number check below needs the row's own
    // ESKNO.
    const double eskno = u4NumaraAlBag(QStringLiteral("SIKAYETESK_REFNO"), QStringLiteral("SIKAYETESK"),
                                       QStringLiteral("ESKNO"), *Baglanti);
    // TARIH and EVRAKNO use this same moment, and pkodu goes into both EVRAKNO and ESKYAPAN.
    const QDateTime simdi = u4SunucuTarihSaat();
    QString pkodu;
    u4PersKodu(pkodu);
    set("ESKNO", eskno);
    set("SKREFNO", SkRefNo);
    set("TARIH", simdi);
    set("EVRAKNO", uniqueTicketNumber(*Baglanti, QStringLiteral("SIKAYETESK"), QStringLiteral("ESKNO"),
                                      ticketNumber(simdi, pkodu), eskno));
    set("ESKYAPAN", pkodu);
    set("KODU", CariKod);
}

void Tfsikayetesk::saveQuestions()
{
    TfBaseFormDBM::saveQuestions();
    // `conditionField` names the field whose value completes the condition; null sends an empty
    // text. Only DURUMDET needs it: with DURUM "A1" it is accepted only from rows whose USTOKOD is
    // "A1".
    const struct {
        const char *table, *column, *condition, *conditionField, *field;
    } codes[] = {
        {"PERS", "PKODU", "", nullptr, "ESKYAPAN"},
        {"PERS", "PKODU", "", nullptr, "ESKEDILEN"},
        {"OKOD", "OKOD", "FALAN='TICKDURUM'", nullptr, "DURUM"},
        {"OKOD", "OKOD", "FALAN='TICKDURUMDET' and USTOKOD=:DURUM", "DURUM", "DURUMDET"},
    };
    for (const auto& c : codes) {
        QString sonuc;
        u4KodKontrol(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.condition),
                     c.conditionField ? text(c.conditionField) : QString(), QString(), QStringLiteral("0"),
                     text(c.field), sonuc);
        // "0" refuses the code and ends the save, so the later codes are not asked about.
        if (sonuc == QLatin1String("0")) Abort();
    }
}

void Tfsikayetesk::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // Only a new row has its ticket number checked again, as another row may have taken it since
    // the form opened. An edited row keeps its number.
    if (Yukleniyor || dSet.State() != DataSetState::Insert) return;
    dSet.FieldByName(QStringLiteral("EVRAKNO"))
        .setValue(uniqueTicketNumber(*Baglanti, QStringLiteral("SIKAYETESK"), QStringLiteral("ESKNO"), text("EVRAKNO"),
                                     dSet.FieldByName(QStringLiteral("ESKNO")).asFloat()));
}

// After the row is written, still inside the save's transaction: the complaint takes the
// state of its latest escalation, and a failure fails the save. The mail opens after the commit.
void Tfsikayetesk::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost();
    if (Yukleniyor) return;
    const double skrefno = dSet.FieldByName(QStringLiteral("SKREFNO")).asFloat();
    // Read after the post, so the row just written takes part in the choice. An edit of an older
    // escalation therefore leaves the complaint with the state of the latest one.
    const TicketState s = latestTicketState(*Baglanti, skrefno);
    Baglanti->exec(QStringLiteral("update SIKAYET set SONDURUM=:SONDURUM, SONDURUMDET=:SONDURUMDET where REFNO=:REFNO"),
                   {{QStringLiteral("SONDURUM"), s.durum},
                    {QStringLiteral("SONDURUMDET"), s.durumDet},
                    {QStringLiteral("REFNO"), skrefno}});
    // The form may be gone by the time the commit runs the callback; the QPointer is then null and
    // no mail is opened.
    QPointer<Tfsikayetesk> self(this);
    Baglanti->afterCommit([self] {
        if (self) guarded([self] { self->MailGonder1Click(); })();
    });
}

void Tfsikayetesk::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    const Field& tarih = dSet.FieldByName(QStringLiteral("TARIH"));
    // A row without a date is still tested, with an invalid QDateTime, whereas the complaint form
    // skips the test in that case.
    if (!u4DonemKontrol(tarih.isNull() ? QDateTime() : tarih.asDateTime())) Abort();
}

bool Tfsikayetesk::FormClose()
{
    // Taken before the base closes the form, while the row can still be read.
    const double eskno = dSet.Active() ? dSet.FieldByName(QStringLiteral("ESKNO")).asFloat() : 0;
    if (!TfBaseFormDBM::FormClose()) return false;
    // Any other kind of caller, or one already destroyed, gives null and is left alone. By now
    // this form has agreed to close, so a failed reload is swallowed and does not change the
    // result.
    if (auto* sikayet = qobject_cast<Tfsikayet*>(CagiranForm.data())) {
        try {
            sikayet->esk_refresh(eskno);
        } catch (...) {
        }
    }
    return true;
}

// Serves both the menu entry and the callback after a save. The mail is composed from the current
// record and only handed to the mail form here.
void Tfsikayetesk::MailGonder1Click()
{
    if (!dSet.Active()) return;
    const EscalationMail m =
        escalationMail(*Baglanti, session().KullaniciKodu, text("ESKEDILEN"), text("MAILCC"), text("EVRAKNO"),
                       text("KODU"), text("ACIKLAMA"), dSet.FieldByName(QStringLiteral("SKREFNO")).asFloat());
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), m.kodlar},
                             {QStringLiteral("Adlar"), m.adlar},
                             {QStringLiteral("Adresler"), m.adresler},
                             {QStringLiteral("Gonderen"), m.gonderen},
                             {QStringLiteral("Konu"), m.konu},
                             {QStringLiteral("Govde"), m.govde}}});
}

void Tfsikayetesk::CariKart1Click()
{
    openDeclaredForm(QStringLiteral("Tfcarikartser"), {.kod = text("KODU")});
}

Tfsikayetesk* sikayeteskAc(const FormOptions& options)
{
    FormOptions o = options;
    // The caller's options stay untouched; the copy gets `liste` "1" when there is a real
    // condition, and blanks count as none.
    o.liste = options.filtre.trimmed().isEmpty() ? QString() : QStringLiteral("1");
    return openForm<Tfsikayetesk>(o, [&](Tfsikayetesk& f) {
        f.CagiranForm = options.owner;
        // Missing keys give an empty account and complaint number 0. Both are set before a new
        // record needs them in dSetNewRecord.
        f.CariKod = options.ek.value(QStringLiteral("CariKod")).toString();
        f.SkRefNo = options.ek.value(QStringLiteral("SkRefNo")).toDouble();
    });
}

} // namespace vx
