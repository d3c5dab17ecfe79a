/*
 * Edits a meeting together with its participants and agenda, and lists the tasks that hang on it.
 * Both row sets are read into memory, changed there while the meeting is in edit or insert, and
 * written back as a whole from dSetBeforePost; a cancel reads them again. Tasks go through
 * LinkedTasks and do not wait for the meeting's save. MasterShow prepares fields, lookups and
 * grids and then sets m_ready, before which the refresh methods do nothing. The minutes and the
 * message are built from what the form holds, so they include changes not yet saved.
 */
#include "organiser/toplantitakibi.h"

#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/icons.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "messaging/msgyaz.h"
#include "organiser/linkedtasks.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vx {

namespace {

const QString kREFNO = QStringLiteral("REFNO");
const QString kREFNOM = QStringLiteral("REFNOM");
const QString kPKODU = QStringLiteral("PKODU");

// A missing field and a null time both give an empty text, so callers can join the result without
// checking.
QString saatDakika(const Field* f)
{
    return f && !f->isNull() ? f->asDateTime().toString(QStringLiteral("HH:mm")) : QString();
}

} // namespace

// --- Rows held in memory ------------------------------------------------------------------

MeetingRows::MeetingRows(QWidget* page, const char* gridName, const QString& table_, const QString& counter_)
    : table(table_), counter(counter_)
{
    QWidget* host = pageWithButtons(page, QLatin1String(gridName), btnEkle, btnSil);
    auto* l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    grid = new DataGrid(host);
    grid->setObjectName(QLatin1String(gridName));
    grid->groupPanel()->hide();
    l->addWidget(grid, 1);
    // A row the user starts draws its own number at once and is tied to the current meeting. Rows
    // being loaded already have both values, and numbering them would use up the counter.
    data.OnNewRecord = [this](DataSet& d) {
        if (m_loading) return;
        d.FieldByName(kREFNO).setValue(u4NumaraAl(counter, table, kREFNO));
        d.FieldByName(kREFNOM).setValue(refnom);
    };
}

// The grid belongs to the page and can outlive this object, so it has to let go of data before
// data is destroyed.
MeetingRows::~MeetingRows()
{
    grid->setDataSet(nullptr);
}

void MeetingRows::prepare(Database& db)
{
    // Fields are built once. Both MasterShow and load come here, and a second build would meet the
    // lookup field that MasterShow has added since.
    if (data.fieldCount() > 0) return;
    u4AlanlariYapBag(table, data, db);
    for (const QString& f : {kREFNO, kREFNOM}) data.FieldByName(f).DisplayFormat = QStringLiteral("0");
}

// Replaces what is in memory with the stored rows of one meeting. Rows not yet written are lost,
// which is what a cancel relies on. With meeting 0, the value of refno() without a record, the
// query asks for REFNOM=0.
void MeetingRows::load(Database& db, double meeting)
{
    prepare(db);
    refnom = meeting;
    // The grid is detached while the set is closed and refilled, and attached again once the
    // cursor stands on the first row. An open edit is cancelled, not posted, since its row is
    // about to be dropped.
    grid->setDataSet(nullptr);
    if (data.State() == DataSetState::Edit || data.State() == DataSetState::Insert) data.Cancel();
    data.Close();
    data.Open();
    {
        m_loading = true;
        // Resets the flag even when the query or a Post throws; otherwise new rows would stay
        // without numbers and participant codes would go unchecked from then on.
        const auto done = qScopeGuard([this] { m_loading = false; });
        const auto quiet = data.suspendEvents();
        Query q(db, QStringLiteral("select * from ") + table + QStringLiteral(" where REFNOM=:REFNOM"));
        q.bind(kREFNOM, meeting);
        q.exec();
        while (q.next()) {
            data.Append();
            for (int i = 0; i < data.fieldCount(); ++i) {
                Field& f = data.field(i);
                // Lookup fields such as XADSOYAD have no column in the table; their value comes
                // from PKODU.
                if (f.Kind != FieldKind::Data) continue;
                const QVariant v = q.value(f.FieldName);
                if (v.isValid()) f.setValue(v);
            }
            data.Post();
        }
    }
    data.First();
    grid->setDataSet(&data);
}

void MeetingRows::append()
{
    if (!data.Active()) return;
    // A row still being typed is kept by posting it before the next one starts.
    if (data.State() == DataSetState::Edit || data.State() == DataSetState::Insert) data.Post();
    data.Append();
}

void MeetingRows::removeCurrent()
{
    if (!data.Active()) return;
    // A new row that was not posted is not among the rows yet, so removing it means cancelling the
    // insert. The number it drew is not given back here.
    if (data.State() == DataSetState::Insert) {
        data.Cancel();
        return;
    }
    if (!data.IsEmpty()) data.Delete();
}

// Replaces all stored rows of the meeting with those in memory. It opens no transaction of its
// own, so undoing the delete when a later insert fails is up to the save that calls it. If data
// was not opened it returns before the delete, and the stored rows stay.
void MeetingRows::write(Database& db, double meeting, const QStringList& columns)
{
    if (!data.Active()) return;
    if (data.State() == DataSetState::Edit || data.State() == DataSetState::Insert) data.Post();
    // The delete comes first because rows are inserted again under the REFNO they had, which would
    // otherwise collide with their stored selves.
    db.exec(QStringLiteral("delete from ") + table + QStringLiteral(" where REFNOM=:REFNOM"), {{kREFNOM, meeting}});
    QStringList marks;
    // The column names serve as parameter names too: REFNO and REFNOM give ":REFNO,:REFNOM".
    for (const QString& c : columns) marks << u':' + c;
    Query ins(db, QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(u',')
                      + QStringLiteral(") values (") + marks.join(u',') + u')');
    std::vector<const Field*> fields;
    // A null entry marks REFNOM, whose value comes from the argument and not from the row.
    for (const QString& c : columns) fields.push_back(c == kREFNOM ? nullptr : &data.FieldByName(c));
    // Reading through rowValue leaves the cursor alone, so the grid keeps its place during a save.
    for (int row = 0; row < data.RecordCount(); ++row) {
        for (size_t i = 0; i < fields.size(); ++i)
            // The rows belong to the meeting being saved, whatever they were read for.
            ins.bind(columns[qsizetype(i)], fields[i] ? data.rowValue(row, *fields[i]) : QVariant(meeting));
        ins.exec();
    }
    // Rows added after this save are tied to the same meeting.
    refnom = meeting;
}

// --- The form ------------------------------------------------------------------------------

const FormDeclaration& Tftoplantitakibi::declaration()
{
    // Created on first use, so the constructor and declareToplantitakibi can share it in whichever
    // order they run.
    static const FormDeclaration d{.formClass = QStringLiteral("Tftoplantitakibi"),
                                   .table = QStringLiteral("TOPLANTIM"),
                                   .module = QStringLiteral("M_TOPLANTITAKIBI"),
                                   .screen = QStringLiteral("1410"),
                                   .caption = QStringLiteral("Toplantı Takibi"),
                                   .returnField = kREFNO,
                                   .menuCodes = {QStringLiteral("2508")}};
    return d;
}

// Both queries start without a connection. m_pers gets one in MasterShow and m_firma when the
// minutes are printed.
Tftoplantitakibi::Tftoplantitakibi(QWidget* parent)
    : TfBaseFormDBM(parent), m_pers(nullptr, QStringLiteral("select PKODU,ADSOYAD from PERS")),
      m_firma(nullptr, QStringLiteral("select * from SERVIS"))
{
    takeDeclaration(declaration());
    buildPages();
}

Tftoplantitakibi::~Tftoplantitakibi()
{
    // Detached here as well, while the form and its rows are still whole.
    katilimcilar->grid->setDataSet(nullptr);
    gundem->grid->setDataSet(nullptr);
}

void Tftoplantitakibi::buildPages()
{
    PageGiris->setTabText(0, QStringLiteral("Genel"));
    PageControl2 = new QTabWidget(TabGiris1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto page = [this](const char* name, const char* caption) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        PageControl2->addTab(w, QString::fromUtf8(caption));
        return w;
    };
    tsGundem = page("tsGundem", "Toplantı Gündemi");
    tsKatilimci = page("tsKatilimci", "Katılımcılar");
    tsGorevler = page("tsGorevler", "Yapılması Gerekenler");
    // The two row sets and the tasks have to exist before the connections below, which use their
    // buttons. Each set has its own number counter.
    gundem = std::make_unique<MeetingRows>(tsGundem, "DBGrid3", QStringLiteral("TOPLANTIG"), QStringLiteral("TOPLANTIGREFNO"));
    katilimcilar =
        std::make_unique<MeetingRows>(tsKatilimci, "DBGrid2", QStringLiteral("TOPLANTIK"), QStringLiteral("TOPLANTIKREFNO"));
    gorevler = std::make_unique<LinkedTasks>(tsGorevler, this, QStringLiteral("TREFNO"), "DBGrid4");

    connect(katilimcilar->btnEkle, &QToolButton::clicked, this, guarded([this] { btnKatilimciEkleClick(); }));
    connect(katilimcilar->btnSil, &QToolButton::clicked, this, guarded([this] { btnKatilimciSilClick(); }));
    connect(gundem->btnEkle, &QToolButton::clicked, this, guarded([this] { btnGundemEkleClick(); }));
    connect(gundem->btnSil, &QToolButton::clicked, this, guarded([this] { btnGundemSilClick(); }));
    connect(gorevler->btnEkle, &QToolButton::clicked, this, guarded([this] { btnGorevEkleClick(); }));
    connect(gorevler->btnSil, &QToolButton::clicked, this, guarded([this] { btnGorevSilClick(); }));
    gorevler->list.onOpen([this] { DBGrid4DblClick(); });
    // Each reopening of a set applies the meeting's state to the grids again.
    for (MeetingRows* r : {katilimcilar.get(), gundem.get()})
        r->data.AfterOpen = [this](DataSet&) { gridsFollowState(); };
}

void Tftoplantitakibi::buildMenu()
{
    auto add = [this](const char* name, const char* caption, void (Tftoplantitakibi::*h)()) {
        QAction* a = addOperation(ppMenu, caption, QKeySequence(), [this, h] { (this->*h)(); });
        a->setObjectName(QLatin1String(name));
        return a;
    };
    ToplantiTutanagi1 = add("ToplantiTutanagi1", "Toplantı Tutanağı", &Tftoplantitakibi::ToplantiTutanagi1Click);
    MesajGonder1 = add("MesajGonder1", "Mesaj Gönder", &Tftoplantitakibi::MesajGonder1Click);
    placeOperationsButton();
}

// Gives 0 when the meeting's set is closed or has no REFNO field, so callers need no check of
// their own.
double Tftoplantitakibi::refno() const
{
    const Field* f = dSet.Active() ? dSet.FindField(kREFNO) : nullptr;
    return f ? f->asFloat() : 0;
}

// The one condition under which participants and agenda may change. The row buttons, the code
// button and the grids' editable flag go by it; the task buttons do not.
bool Tftoplantitakibi::meetingEditing() const
{
    return dSet.Active() && (dSet.State() == DataSetState::Edit || dSet.State() == DataSetState::Insert);
}

// --- Set-up ---------------------------------------------------------------------------------

void Tftoplantitakibi::MasterShow()
{
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    Database& db = *Baglanti;
    // The fields must exist before the base class shows the form. The count check keeps a set that
    // already has them as it is.
    if (dSet.fieldCount() == 0) u4AlanlariYapBag(DosyaAdi, dSet, db);
    if (Field* f = dSet.FindField(kREFNO)) f->DisplayFormat = QStringLiteral("0");
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);

    // The participants' name lookup reads from m_pers, so its connection is set before the lookup
    // field is added.
    m_pers.Connection = &db;
    katilimcilar->prepare(db);
    gundem->prepare(db);
    DataSet& k = katilimcilar->data;
    // Guards against adding the lookup field and its check twice when the form is shown again.
    if (!k.FindField(QStringLiteral("XADSOYAD"))) {
        Field& ad = k.addLookupField(QStringLiteral("XADSOYAD"), u'V', 50, kPKODU, &m_pers, kPKODU, QStringLiteral("ADSOYAD"));
        ad.DisplayLabel = QStringLiteral("Adı Soyadı");
        ad.ReadOnly = true;
        // Every code typed into a participant's row must be a person's.
        k.FieldByName(kPKODU).OnValidate = [this](Field& f) {
            // Rows being loaded are not checked, so a stored code whose person is gone still loads
            // without a question. An empty code is allowed.
            if (katilimcilar->loading() || f.asString().trimmed().isEmpty()) return;
            QString sonuc;
            u4KodKontrol(QStringLiteral("PERS"), kPKODU, QString(), QString(), QString(), QStringLiteral("0"), f.asString(),
                         sonuc);
            // "0" means the code was not found and no new card was made. Aborting refuses the
            // value and the field keeps the one it had.
            if (sonuc == QLatin1String("0")) Abort();
        };
    }
    QString baslik, alanlar;
    GridDef shape;
    u4cxListeSahaYapBag(&shape, nullptr, QStringLiteral("L_TOPLANTIK"), baslik, alanlar, db);
    katilimcilar->grid->setGridDef(shape);
    // The same variable serves the second grid, so it is emptied first and nothing of the
    // participants' layout can carry over to the agenda.
    shape = GridDef();
    u4cxListeSahaYapBag(&shape, nullptr, QStringLiteral("L_TOPLANTIG"), baslik, alanlar, db);
    gundem->grid->setGridDef(shape);
    gorevler->prepare(db);
    katilimcilar->grid->setColumnButton(kPKODU, [this] { DBGrid2PKODUButtonClick(); });
    katilimcilar->grid->setColumnChoices(QStringLiteral("DURUM"), [](int, const QString&) {
        return QStringList{QStringLiteral("Katıldı"), QStringLiteral("Katılmadı")};
    });
    // The control is found by its field. If the screen does not have it, or it is of another
    // class, the cast gives null and the set-up is skipped.
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);
    buildMenu();
    keepUnderControls(TabGiris1, PageControl2, btnDropDown);
    // State changes and new records that arrive during the set-up above find m_ready false and
    // load nothing. The call that follows loads the lists for whatever record is current by then.
    m_ready = true;
    listsRefresh();
}

void Tftoplantitakibi::listsRefresh()
{
    if (!m_ready) return;
    katilimcirefresh();
    toplantisonucurefresh();
    yapilmasigerekenlerrefresh();
}

void Tftoplantitakibi::katilimcirefresh()
{
    if (!m_ready) return;
    // The persons are read again before the rows, so the names looked up for them are up to date.
    m_pers.Close();
    m_pers.Open();
    katilimcilar->load(*Baglanti, refno());
    gridsFollowState();
}

void Tftoplantitakibi::toplantisonucurefresh()
{
    if (!m_ready) return;
    gundem->load(*Baglanti, refno());
    gridsFollowState();
}

void Tftoplantitakibi::yapilmasigerekenlerrefresh()
{
    if (!m_ready) return;
    gorevler->load(*Baglanti, refno());
}

void Tftoplantitakibi::gridsFollowState()
{
    const bool on = meetingEditing();
    for (MeetingRows* r : {katilimcilar.get(), gundem.get()})
        if (r) r->grid->setEditable(on);
}

void Tftoplantitakibi::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    gridsFollowState();
}

void Tftoplantitakibi::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    // For a new record the lists were already loaded by dSetNewRecord. Loading them again on
    // return to this page would drop the rows typed so far, as none is stored yet.
    if (!YeniKayitModu) listsRefresh();
    PageControl2->setCurrentWidget(tsGundem);
}

void Tftoplantitakibi::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    auto set = [this](const char* field, const QVariant& v) { dSet.FieldByName(QLatin1String(field)).setValue(v); };
    // With the parameter at "E" a new meeting starts with the user's own authority code; otherwise
    // the field is left as it is.
    if (u4ParamOku(QStringLiteral("YETKIKODUOTM")) == QLatin1String("E"))
        set("YETKIKODU", u4KullaniciYetkiKodu());
    set("REFNO", u4NumaraAl(QStringLiteral("TOPLANTIMREFNO"), DosyaAdi, kREFNO));
    listsRefresh();
}

void Tftoplantitakibi::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // Checked before the first write, so a refused code leaves both tables untouched. The rows are
    // then written ahead of the meeting's own record, and an exception from either write stops the
    // save.
    if (!u4YetkiKontrol(dSet.FieldByName(QStringLiteral("YETKIKODU")).asString(), true)) Abort();
    katilimcikayit();
    toplantisonucukayit();
}

void Tftoplantitakibi::katilimcikayit()
{
    katilimcilar->write(*Baglanti, refno(), {kREFNO, kREFNOM, kPKODU, QStringLiteral("DURUM")});
}

void Tftoplantitakibi::toplantisonucukayit()
{
    gundem->write(*Baglanti, refno(), {kREFNO, kREFNOM, QStringLiteral("GUNDEMACIKLAMA"), QStringLiteral("SONUCACIKLAMA")});
}

void Tftoplantitakibi::dSetAfterCancel()
{
    TfBaseFormDBM::dSetAfterCancel();
    // Reads the stored rows again, which drops added rows and brings back removed ones.
    listsRefresh();
}

void Tftoplantitakibi::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    Database& db = *Baglanti;
    const Params p{{kREFNOM, refno()}};
    // Runs while the meeting is still the current record, so refno() can name it. ISTAKIP is not
    // in the list: tasks outlive their meeting.
    for (const char* t : {"TOPLANTIA", "TOPLANTIK", "TOPLANTIG"})
        db.exec(QStringLiteral("delete from ") + QLatin1String(t) + QStringLiteral(" where REFNOM=:REFNOM"), p);
}

// --- Participants and agenda --------------------------------------------------------------

void Tftoplantitakibi::btnKatilimciEkleClick()
{
    // The grid's editable flag does not cover the buttons, so each of the four row handlers asks
    // for itself.
    if (meetingEditing()) katilimcilar->append();
}

void Tftoplantitakibi::btnKatilimciSilClick()
{
    if (meetingEditing()) katilimcilar->removeCurrent();
}

void Tftoplantitakibi::btnGundemEkleClick()
{
    if (meetingEditing()) gundem->append();
}

void Tftoplantitakibi::btnGundemSilClick()
{
    if (meetingEditing()) gundem->removeCurrent();
}

void Tftoplantitakibi::DBGrid2PKODUButtonClick()
{
    DataSet& k = katilimcilar->data;
    if (!meetingEditing() || !k.Active()) return;
    Field& f = k.FieldByName(kPKODU);
    const QString typed = f.asString();
    // A code already in the cell is checked first; if no person has it and no card is made, the
    // list does not open. A blank cell goes straight to the list.
    if (!typed.trimmed().isEmpty()) {
        QString sonuc;
        u4KodKontrol(QStringLiteral("PERS"), kPKODU, QString(), QString(), QString(), QStringLiteral("0"), typed, sonuc);
        if (sonuc == QLatin1String("0")) return;
    }
    QString result = typed;
    u4listAc(QStringLiteral("PERS"), QString(), QString(), kPKODU, QString(), QString(), &k, typed, QString(), QString(),
             result);
    // An unchanged result means that nothing else was chosen, so the row is not put into edit for
    // nothing.
    if (result == typed) return;
    // A value can be set just in Edit or Insert. A set without rows gets a new one, which is
    // numbered on the way, and a row in Browse is opened for editing; a row already being typed is
    // used as it is.
    if (k.IsEmpty() || k.State() == DataSetState::Browse) {
        if (k.IsEmpty()) k.Append();
        else k.Edit();
    }
    f.setValue(result);
}

// --- Tasks ------------------------------------------------------------------------------------

void Tftoplantitakibi::btnGorevEkleClick()
{
    // The meeting's state is not asked here, so tasks can be added to a meeting that is just being
    // viewed.
    gorevler->add(refno());
}

void Tftoplantitakibi::btnGorevSilClick()
{
    gorevler->remove(*Baglanti, refno());
}

void Tftoplantitakibi::DBGrid4DblClick()
{
    gorevler->open(refno());
}

// --- Minutes and message ---------------------------------------------------------------------

void Tftoplantitakibi::ToplantiTutanagi1Click()
{
    Database& db = *Baglanti;
    for (MeetingRows* r : {katilimcilar.get(), gundem.get()})
        if (r->data.Active()) {
            // Posting brings a half-typed row into the print, and First makes the report start at
            // the first row. This changes memory only; nothing is written to the tables.
            if (r->data.State() == DataSetState::Edit || r->data.State() == DataSetState::Insert) r->data.Post();
            r->data.First();
        }
    if (!gorevler->list.data) yapilmasigerekenlerrefresh();
    if (gorevler->list.data) gorevler->list.data->First();
    m_firma.Close();
    m_firma.Connection = &db;
    m_firma.Open();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Toplantı Tutanağı");
    r.DizaynKodu = QStringLiteral("toplantitutanaği");
    // The report gets a copy of the meeting's record, so dSet can stay in edit with its unsaved
    // values and still have them printed. The request holds pointers, which is why the copy is a
    // member and not a local.
    copyCurrentRecord(dSet, m_kayit);
    r.Veriler << RaporVeri{QStringLiteral("toplantim"), &m_kayit} << RaporVeri{QStringLiteral("katilimcilar"), &katilimcilar->data}
              << RaporVeri{QStringLiteral("toplantisonucu"), &gundem->data};
    if (gorevler->list.data) r.Veriler << RaporVeri{QStringLiteral("yapgerekenler"), gorevler->list.data.get()};
    r.Veriler << RaporVeri{QStringLiteral("logo"), &m_firma};
    // The two times are handed over as one text, such as "09:05 - 10:30". A missing time leaves
    // its side of the dash empty.
    r.Parametreler = {{QStringLiteral("SAATLER"), saatDakika(dSet.FindField(QStringLiteral("BASSAAT"))) + QStringLiteral(" - ")
                                                      + saatDakika(dSet.FindField(QStringLiteral("BITSAAT")))}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

// Builds the text and the recipients side by side: entry n of alicilar belongs to row n of the
// participants. If their set is closed, the heading comes back without recipients.
ToplantiMesaji toplantiMesaji(Database& db, const DataSet& toplanti, const DataSet& katilimcilar)
{
    auto text = [&toplanti](const char* f) {
        const Field* x = toplanti.FindField(QLatin1String(f));
        return x ? x->asString() : QString();
    };
    const Field* tarih = toplanti.FindField(QStringLiteral("TARIH"));
    ToplantiMesaji m;
    m.metin = QStringLiteral("Toplantı : ") + (tarih ? tarih->displayText() : QString()) + u' '
              + saatDakika(toplanti.FindField(QStringLiteral("BASSAAT"))) + QStringLiteral(" - ")
              + saatDakika(toplanti.FindField(QStringLiteral("BITSAAT"))) + u' ' + QStringLiteral("Konu : ")
              + text("TOPADI").trimmed() + u' ' + QStringLiteral("Yeri : ") + text("TOPYERI").trimmed()
              + QStringLiteral("\n\nKatılımcılar : \n\n");
    if (!katilimcilar.Active()) return m;
    const Field& pkodu = katilimcilar.FieldByName(kPKODU);
    // One statement serves all rows; each pass binds another code and runs it again.
    Query q(db, QStringLiteral("select KNO from PERS where PKODU=:PKODU"));
    for (int row = 0; row < katilimcilar.RecordCount(); ++row) {
        const QString kod = katilimcilar.rowValue(row, pkodu).toString();
        m.metin += kod + u'\n';
        q.bind(kPKODU, kod);
        q.exec();
        // A code without a person, or a person without KNO, still adds an empty entry, so the
        // positions keep matching the rows.
        m.alicilar << (q.next() ? q.text(QStringLiteral("KNO")) : QString());
    }
    return m;
}

void Tftoplantitakibi::MesajGonder1Click()
{
    DataSet& k = katilimcilar->data;
    // Posted first, because a row still being inserted would be missing from both the text and the
    // recipients.
    if (k.Active() && (k.State() == DataSetState::Edit || k.State() == DataSetState::Insert)) k.Post();
    const ToplantiMesaji m = toplantiMesaji(*Baglanti, dSet, k);
    msgyazAc(m.alicilar, m.metin, this);
}

Tftoplantitakibi* toplantitakibiAc(const FormOptions& options)
{
    FormOptions o = options;
    o.filtre = options.filtre.trimmed();
    const QString yetki = u4YetkiFiltre(QString());
    // Narrows the caller's filter to the meetings the user may see: "REFNO>0" becomes "REFNO>0 and
    // " followed by the authority condition. A blank filter was trimmed to nothing above, so the
    // condition then stands alone without a leading "and".
    if (!yetki.isEmpty()) o.filtre = o.filtre.isEmpty() ? yetki : o.filtre + QStringLiteral(" and ") + yetki;
    return openForm<Tftoplantitakibi>(o);
}

void declareToplantitakibi()
{
    declareForm(DeclaredForm{Tftoplantitakibi::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 // Opening from the registry takes the same way as a direct call,
                                 // so the authority filter applies there too.
                                 return toplantitakibiAc({.sorgu = o.sorgu, .yeni = o.yeni, .filtre = o.filtre});
                             },
                             {}});
}

} // namespace vx
