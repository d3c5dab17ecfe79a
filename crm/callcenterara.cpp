/*
 * Searches tickets and cards for the call centre: it builds the SQL from the typed texts and shows
 * the results in a modal dialog. callcenterAraAc opens the dialog; there tbListeClick collects the
 * inputs with arama, lets cagriAramaSorgusu build the statements and opens the card list before
 * the ticket list. That order matters, because the codes of the cards found go into the ticket
 * query through cagriKartSikayetleri. A pick in either grid is stored in the dialog, and
 * callcenterAraAc copies it to its caller once the dialog has closed.
 */
#include "crm/callcenterara.h"

#include "core/db/dialect.h"
#include "core/db/sqltext.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "crm/freeconditioncombos.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// The column without its blanks, compared by the case-blind LIKE.
QString blankFree(const Dialect& d, const QString& column)
{
    return QStringLiteral("REPLACE(%1, ' ', '')").arg(d.exactText(column));
}

// The column without its blanks holds the normalised text. Text without letters (phone and
// serial numbers) needs no case folding: found by the plain REPLACE, far cheaper than the
// case-blind LIKE on every row.
QString holds(const Dialect& d, const QString& column, const QString& param, bool letters)
{
    // Taking the searched text out changes the value only where it occurs: 02125551020 without
    // 5551020 leaves 0212, which differs, so the row matches. A NULL column compares as NULL and
    // does not match.
    const QString bf = blankFree(d, column);
    if (!letters) return QStringLiteral("REPLACE(%1, :%2, '') <> %1").arg(bf, param);
    return bf + QStringLiteral(" LIKE :") + param + QString::fromUtf16(detail::kLikeEscape);
}

// Any of the columns without blanks holds the normalised text; nothing for a blank text.
void anyColumn(QueryFilter& f, const Dialect& d, const QStringList& columns, const QString& param, const QString& text)
{
    // A box left blank adds no condition, so it does not narrow the search.
    const QString n = cagriAramaMetni(text);
    if (n.isEmpty()) return;
    const bool letters = std::any_of(n.begin(), n.end(), [](QChar c) { return c.isLetter(); });
    QStringList parts;
    for (const QString& c : columns) parts << holds(d, c, param, letters);
    // One parameter serves all the columns. Its value must suit the form chosen in holds:
    // wildcards around escaped text for LIKE, the bare text for REPLACE, where a % would be looked
    // for as a character. The brackets keep the ORs together beside the other conditions.
    f.add(u'(' + parts.join(QStringLiteral(" OR ")) + u')',
          {{param, letters ? u'%' + detail::likeLiteral(n) + u'%' : n}});
}

} // namespace

QString cagriAramaMetni(const QString& text)
{
    // "0532 111 22 33" becomes 05321112233. Inside the text only the plain space goes; trimmed
    // takes other white space off the ends.
    return turkishUpper(QString(text).remove(u' ').trimmed());
}

CagriAramaSorgusu cagriAramaSorgusu(Database& db, const CagriArama& a)
{
    const Dialect& d = db.dialect();
    CagriAramaSorgusu s;
    QueryFilter f;
    // A ticket number decides the search alone: the other inputs are ignored and kartSql stays
    // empty, which tbListeClick takes as the sign to leave the card list as it is.
    if (!cagriAramaMetni(a.ticketNo).isEmpty()) {
        anyColumn(f, d, {QStringLiteral("EVRAKNO")}, QStringLiteral("TICKET"), a.ticketNo);
        s.sikayetSql = QStringLiteral("select * from SIKAYET where 1=1") + f.sql
                       + QStringLiteral(" order by TARIH desc, REFNO desc");
        s.params = f.params;
        return s;
    }
    const QString seri = cagriAramaMetni(a.seriNo);
    if (!seri.isEmpty()) {
        // The serial condition belongs inside the sub-select, so it is built in a filter of its
        // own and its parameters move to f with the text. EXISTS lists a card once, however many
        // of its TEKNIKT rows match.
        QueryFilter t;
        anyColumn(t, d, {QStringLiteral("T.SERINO"), QStringLiteral("T.SERINO2")}, QStringLiteral("SERI"), a.seriNo);
        f.add(QStringLiteral("EXISTS (SELECT 1 FROM TEKNIKT T WHERE T.KODU = A.KODU") + t.sql + u')', t.params);
    }
    anyColumn(f, d,
              {QStringLiteral("A.TELEFON"), QStringLiteral("A.TELEFON2"), QStringLiteral("A.CEPTEL"),
               QStringLiteral("A.CEPTEL2"), QStringLiteral("A.FAX")},
              QStringLiteral("TEL"), a.telefon);
    const QStringList adres{QStringLiteral("A.ADRES"), QStringLiteral("A.SEMT"), QStringLiteral("A.SEHIR"),
                            QStringLiteral("A.POSKODU")};
    // Both address texts must be found, but each may be in a different column: "Kadıköy" and
    // "34710" together find a card with the first in SEMT and the second in POSKODU.
    anyColumn(f, d, adres, QStringLiteral("ADRES1"), a.adres1);
    anyColumn(f, d, adres, QStringLiteral("ADRES2"), a.adres2);
    const FreeConditionBuilder kart(db, QStringLiteral("KART"), QStringLiteral("A"));
    for (int i = 0; i < 3; ++i) {
        FreeCondition c = a.kart[i];
        // Blanks inside the value stay here, unlike in cagriAramaMetni; only the ends are trimmed.
        c.value = turkishUpper(c.value.trimmed());
        // The prefixes K1 to K3 keep the parameters apart when the same field is chosen in two
        // rows.
        kart.add(f, c, QStringLiteral("K%1").arg(i + 1));
    }
    s.kartSql = QStringLiteral("select A.* from KART A where 1=1") + f.sql + QStringLiteral(" order by A.KODU");
    s.sikayetSql = QStringLiteral("select * from SIKAYET where KODU in (select A.KODU from KART A where 1=1") + f.sql
                   + QStringLiteral(") order by TARIH desc, REFNO desc");
    // The card and ticket statements carry the same conditions, so one parameter list fits both.
    s.params = f.params;
    return s;
}

// Replaces the ticket statement and the parameters together. Afterwards s.params no longer fits
// kartSql, so the card list must have been opened before.
void cagriKartSikayetleri(CagriAramaSorgusu& s, const QStringList& kodlar)
{
    constexpr int kEnCok = 500;
    // A longer list leaves s untouched: the ticket statement keeps its sub-select over KART and
    // the parameters that go with it.
    if (kodlar.size() > kEnCok) return;
    QStringList names;
    Params p;
    for (int i = 0; i < kodlar.size(); ++i) {
        names << QStringLiteral(":KD%1").arg(i);
        p.push_back({QStringLiteral("KD%1").arg(i), kodlar[i]});
    }
    // "IN ()" is not valid SQL, so no cards means a statement that returns no rows. Two codes give
    // "KODU in (:KD0,:KD1)".
    s.sikayetSql = kodlar.isEmpty() ? QStringLiteral("select * from SIKAYET where 1=0")
                                    : QStringLiteral("select * from SIKAYET where KODU in (") + names.join(u',')
                                          + QStringLiteral(") order by TARIH desc, REFNO desc");
    s.params = p;
}

// The keys are the dialog's own (`keyPressEvent`).
TfcallcenterAra::TfcallcenterAra(QWidget* parent) : ReportDialog("TfcallcenterAra", QStringLiteral("Sorgu"), Shape::Flush, parent)
{
    setToolBar({ReportButton::liste("tbListe", QStringLiteral("     Liste     ")).runs([this] { tbListeClick(); })
                    .into(&tbListe),
                ReportButton::cikis("tbCikis").afterSeparator().runs([this] { reject(); }).into(&tbCikis)});

    auto* conds = new QWidget(this);
    auto* g = new QGridLayout(conds);
    g->setContentsMargins(6, 4, 6, 4);
    for (int i = 0; i < 3; ++i) {
        g->addWidget(new QLabel(QStringLiteral("C.Kart"), conds), i, 0);
        cbAlan[i] = new QComboBox(conds);
        cbAlan[i]->setObjectName(QStringLiteral("cbAlan%1").arg(i + 1));
        cbAlan[i]->setMinimumWidth(150);
        cbIsaret[i] = new QComboBox(conds);
        cbIsaret[i]->setObjectName(QStringLiteral("cbIsaret%1").arg(i + 1));
        edDeger[i] = new QLineEdit(conds);
        edDeger[i]->setObjectName(QStringLiteral("edDeger%1").arg(i + 1));
        g->addWidget(cbAlan[i], i, 1);
        g->addWidget(cbIsaret[i], i, 2);
        g->addWidget(edDeger[i], i, 3);
    }
    const auto field = [&](int r, int c, const QString& caption, const char* name) {
        g->addWidget(new QLabel(caption, conds), r, c);
        auto* e = new QLineEdit(conds);
        e->setObjectName(QLatin1String(name));
        g->addWidget(e, r, c + 1);
        return e;
    };
    edTelefon = field(0, 4, QStringLiteral("Tüm Telefonlar"), "edTelefon");
    edSeriNo = field(1, 4, QStringLiteral("Tüm Seri Numaraları"), "edSeriNo");
    edTicketNo = field(2, 4, QStringLiteral("Ticket No"), "edTicketNo");
    edAdres1 = field(3, 0, QStringLiteral("Tüm Adresler"), "edAdres1");
    // Adding the edit again moves it: it now spans columns 1 to 3, as wide as the field, sign and
    // value boxes above.
    g->addWidget(edAdres1, 3, 1, 1, 3);
    edAdres2 = field(3, 4, QStringLiteral("Tüm Adresler"), "edAdres2");
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    auto* split = new QSplitter(Qt::Vertical, this);
    gridSikayet = new DataGrid(split);
    gridSikayet->setObjectName(QStringLiteral("gridSikayet"));
    gridKart = new DataGrid(split);
    gridKart->setObjectName(QStringLiteral("gridKart"));
    for (DataGrid* grid : {gridSikayet, gridKart}) grid->groupPanel()->hide();

    QVBoxLayout* layout = body();
    layout->setSpacing(2);
    layout->addWidget(conds);
    layout->addWidget(split, 1);
    resize(1000, 700);
    setWindowState(Qt::WindowMaximized);

    connect(gridSikayet, &DataGrid::activated, this, guarded([this] { sikayetSec(); }));
    connect(gridKart, &DataGrid::activated, this, guarded([this] { kartSec(); }));
}

TfcallcenterAra::~TfcallcenterAra()
{
    // The grids are child widgets and outlive the data sets, which are members and are destroyed
    // first; detaching keeps the grids from pointing at freed data.
    gridSikayet->setDataSet(nullptr);
    gridKart->setDataSet(nullptr);
}

void TfcallcenterAra::FormShow()
{
    Database& db = dbDeri().connection();
    const FreeConditionBuilder fields(db, QStringLiteral("KART"), QStringLiteral("A"));
    // A fresh CagriArama supplies the fields preselected in the three rows: FIRMA, SEHIR and
    // EMAIL.
    const CagriArama start;
    for (int i = 0; i < 3; ++i) fillFreeConditionCombos(cbAlan[i], cbIsaret[i], fields, start.kart[i].field);
    const struct {
        DataGrid* grid;
        const char* layout;
    } grids[] = {{gridSikayet, "L_SIKAYET"}, {gridKart, "L_KART"}};
    for (const auto& x : grids) {
        GridDef shape;
        QString title, columns;
        u4ListeSahaYapBag(&shape, QLatin1String(x.layout), title, columns, db);
        x.grid->setGridDef(shape);
    }
    edTelefon->setFocus();
}

CagriArama TfcallcenterAra::arama() const
{
    // The texts are taken as typed; cagriAramaSorgusu does the trimming and upper-casing.
    CagriArama a;
    for (int i = 0; i < 3; ++i) a.kart[i] = {freeConditionField(cbAlan[i]), cbIsaret[i]->currentText(), edDeger[i]->text()};
    a.telefon = edTelefon->text();
    a.seriNo = edSeriNo->text();
    a.adres1 = edAdres1->text();
    a.adres2 = edAdres2->text();
    a.ticketNo = edTicketNo->text();
    return a;
}

void TfcallcenterAra::tbListeClick()
{
    Database& db = dbDeri().connection();
    CagriAramaSorgusu s = cagriAramaSorgusu(db, arama());
    // It reads s by reference, so the ticket list opened last gets the parameters as
    // cagriKartSikayetleri left them.
    const auto open = [&](std::unique_ptr<QueryDataSet>& data, DataGrid* grid, const QString& table, const QString& sql) {
        // The grid lets go of the old data set before the assignment below destroys it.
        grid->setDataSet(nullptr);
        data = std::make_unique<QueryDataSet>(&db, sql);
        u4AlanlariYapBag(table, *data, db);
        data->Parameters = s.params;
        data->Open();
        grid->setDataSet(data.get());
    };
    if (!s.kartSql.isEmpty()) {
        open(kart, gridKart, QStringLiteral("KART"), s.kartSql);
        QStringList kodlar;
        const Field& kodu = kart->FieldByName(QStringLiteral("KODU"));
        // The codes are collected only up to the limit that cagriKartSikayetleri accepts.
        if (kart->RecordCount() <= 500)
            for (int r = 0; r < kart->RecordCount(); ++r) kodlar << kart->rowValue(r, kodu).toString();
        // Above the limit, 501 blank entries serve only to exceed kEnCok, so the function returns
        // without changing s. If kEnCok were raised to 501 or more, these blanks would be bound as
        // codes.
        cagriKartSikayetleri(s, kart->RecordCount() <= 500 ? kodlar : QStringList(501, QString()));
    }
    open(sikayet, gridSikayet, QStringLiteral("SIKAYET"), s.sikayetSql);
    gridSikayet->setFocus();
    // A ticket number that finds exactly one ticket picks it at once and closes the dialog.
    if (s.kartSql.isEmpty() && sikayet->RecordCount() == 1) sikayetSec();
}

void TfcallcenterAra::sikayetSec()
{
    // Before the first listing, or with an empty result, there is no row to take and the dialog
    // stays open.
    if (!sikayet || !sikayet->Active() || sikayet->IsEmpty()) return;
    SecilenKodu = sikayet->FieldByName(QStringLiteral("KODU")).asString();
    SecilenEvrakNo = sikayet->FieldByName(QStringLiteral("EVRAKNO")).asString();
    Secildi = true;
    accept();
}

void TfcallcenterAra::kartSec()
{
    if (!kart || !kart->Active() || kart->IsEmpty()) return;
    SecilenKodu = kart->FieldByName(QStringLiteral("KODU")).asString();
    // Clears the number so that the caller does not take a card for a ticket.
    SecilenEvrakNo.clear();
    Secildi = true;
    accept();
}

void TfcallcenterAra::keyPressEvent(QKeyEvent* e)
{
    guarded([&] {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Enter picks the row when the focus is inside a grid and runs the search anywhere else.
        // It is not passed on, so QDialog does not press a default button; Escape still reaches it
        // and closes the dialog.
        if (enter && gridSikayet->isAncestorOf(focusWidget())) return sikayetSec();
        if (enter && gridKart->isAncestorOf(focusWidget())) return kartSec();
        if (enter) return tbListeClick();
        QDialog::keyPressEvent(e); // the dialog's keys alone, not the base's
    })();
}

bool callcenterAraAc(QString& Kodu, QString& EvrakNo)
{
    TfcallcenterAra f;
    f.FormShow();
    dialogHost().modal(QStringLiteral("TfcallcenterAra"), [&f] { return f.exec() == QDialog::Accepted ? mrOk : mrCancel; });
    // Secildi decides, not the modal result; without a pick the caller's two strings stay
    // unchanged.
    if (!f.Secildi) return false;
    Kodu = f.SecilenKodu;
    EvrakNo = f.SecilenEvrakNo;
    return true;
}

} // namespace vx
