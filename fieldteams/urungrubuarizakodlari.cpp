/*
 * Lets the user edit the fault codes of one product group at a time. Moving in the left grid
 * drives the form: the scroll event of qGruplar leads to GrupDegisti, which offers to save the old
 * list and then has yukle refill mdArizaKod from the database. The enabled state of btnKaydet
 * doubles as the unsaved-changes flag, and m_yukleniyor keeps loading from raising it. Since the
 * group cursor has already moved when the question appears, saving takes its group from the list
 * and the remembered members, not from qGruplar.
 */
#include "fieldteams/urungrubuarizakodlari.h"

#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/reportform.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/plainform.h"
#include "framework/u4listac.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kUKODU = QStringLiteral("UKODU");
const QString kKOD = QStringLiteral("STOKARZGRKOD");
const QString kACIKLAMA = QStringLiteral("ACIKLAMA");
// Shared by the check and the pick list, so both accept the same family of codes.
const QString kAile = QStringLiteral("FALAN='STARZKODGR'");

GridColumnDef kolon(const char* baslik, const QString& alan, int genislik)
{
    return GridColumnDef{.caption = QString::fromUtf8(baslik), .fieldName = alan, .source = alan,
                         .typeCode = QStringLiteral("V"), .width = genislik};
}

// False when the code is not in the fault-code family (after the offer of a new record).
bool arizaKoduVar(const QString& kod)
{
    // The outcome comes back through this string. Only the text "0" counts as not found; an empty
    // or any other result passes.
    QString sonuc;
    u4KodKontrol(QStringLiteral("OKOD"), QStringLiteral("OKOD"), kAile, QString(), QString(), QStringLiteral("0"), kod,
                 sonuc);
    return sonuc != QLatin1String("0");
}

} // namespace

Tfurungrubuarizakodlari::Tfurungrubuarizakodlari(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tfurungrubuarizakodlari"));
    // The form frees itself on close, so an owner that wants to delete it must switch this off
    // first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ürün Grubu Arıza Kodları"));

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("btnKaydet", QStringLiteral("&Kaydet"), QStyle::SP_DialogSaveButton,
                                     [this] { KaydetClick(); })
                       .into(&btnKaydet),
                   ReportButton::own("btnCikis", QStringLiteral("Çı&kış"), QStyle::SP_DialogCloseButton,
                                     [this] { CikisClick(); })
                       .afterSeparator()
                       .into(&btnCikis)});

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditable(false);
    GridDef gruplar;
    gruplar.columns << kolon("Ürün Grubu", QStringLiteral("OKOD"), 160);
    cxGrid1->setGridDef(gruplar);

    // The order of the fields matters: yukle appends its rows by position as group, code and
    // description.
    for (const QString& a : {kUKODU, kKOD}) mdArizaKod.addField(a, u'V', 15);
    mdArizaKod.addField(kACIKLAMA, u'V', 100);
    mdArizaKod.Open();
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    GridDef kodlar;
    kodlar.columns << kolon("Ürün Kodu", kUKODU, 110) << kolon("Ürün Gr. Arıza Kodu", kKOD, 140)
                   << kolon("Açıklama", kACIKLAMA, 260);
    cxGrid2->setGridDef(kodlar);
    cxGrid2->setEditable(true);
    // A row still being edited is posted before the next one is appended, so starting a new line
    // keeps what was typed.
    cxGrid2->setLineEntry([this] {
        if (mdArizaKod.State() == DataSetState::Edit || mdArizaKod.State() == DataSetState::Insert) mdArizaKod.Post();
        mdArizaKod.Append();
    });
    cxGrid2->setColumnButton(kKOD, [this] { runGuarded([this] { ArizaKodButtonClick(); }); });
    cxGrid2->setDataSet(&mdArizaKod);

    btnSatirIptal = new QToolButton(this);
    btnSatirIptal->setObjectName(QStringLiteral("btnSatirIptal"));
    btnSatirIptal->setText(QStringLiteral("Satır iptal"));
    btnCokluEkle = new QToolButton(this);
    btnCokluEkle->setObjectName(QStringLiteral("btnCokluEkle"));
    btnCokluEkle->setText(QStringLiteral("Ürün Grubu Ekle(Çoklu)"));

    auto* sol = new QVBoxLayout;
    sol->addWidget(boldLabel(QStringLiteral("Ürün Grubu"), this));
    sol->addWidget(cxGrid1, 1);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(btnSatirIptal);
    dugmeler->addWidget(btnCokluEkle);
    dugmeler->addStretch(1);
    auto* sag = new QVBoxLayout;
    sag->addLayout(dugmeler);
    sag->addWidget(cxGrid2, 1);
    auto* govde = new QHBoxLayout;
    govde->setContentsMargins(6, 6, 6, 6);
    govde->addLayout(sol, 1);
    govde->addLayout(sag, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addLayout(govde, 1);
    resize(760, 480);

    // A new row takes its group from m_grup, so the user and the bulk add supply only the code.
    // Rows loaded by yukle come in through appendRow with their own group.
    mdArizaKod.OnNewRecord = [this](DataSet& d) {
        d.FieldByName(kUKODU).setValue(m_grup);
        degisti();
    };
    mdArizaKod.AfterPost = [this](DataSet&) { degisti(); };
    // Runs for a typed code as well as for one set by the pick list or the bulk add.
    mdArizaKod.FieldByName(kKOD).OnChange = [this](Field&) { ArizaKodChange(); };

    connect(btnSatirIptal, &QToolButton::clicked, this, guarded([this] { SatirIptalClick(); }));
    connect(btnCokluEkle, &QToolButton::clicked, this, guarded([this] { CokluEkleClick(); }));
    // Must stay last: it opens the group query, whose scroll event reaches btnKaydet, the grids
    // and mdArizaKod.
    FormCreate();
}

// The grids are child widgets, which the QWidget base destroys only after this class's data sets
// are gone. Detaching them here keeps them from holding pointers to dead data sets in between.
Tfurungrubuarizakodlari::~Tfurungrubuarizakodlari()
{
    cxGrid1->setDataSet(nullptr);
    cxGrid2->setDataSet(nullptr);
}

void Tfurungrubuarizakodlari::FormCreate()
{
    setListColour(*this);
    btnKaydet->setEnabled(false);
    qGruplar = std::make_unique<QueryDataSet>(
        &dbDeri().connection(), QStringLiteral("Select * from OKOD where FALAN='STKUKODU' order by OKOD"));
    // Hooked up before Open so that no cursor movement is missed. The explicit GrupDegisti call
    // below loads the list even if opening fired no scroll, for example with no groups.
    qGruplar->AfterScroll = [this](DataSet&) { GrupDegisti(); };
    qGruplar->Open();
    cxGrid1->setDataSet(qGruplar.get());
    GrupDegisti();
}

bool Tfurungrubuarizakodlari::kaydedilmemis() const
{
    return btnKaydet->isEnabled();
}

void Tfurungrubuarizakodlari::degisti()
{
    if (!m_yukleniyor) btnKaydet->setEnabled(true);
}

void Tfurungrubuarizakodlari::GrupDegisti()
{
    // At this point qGruplar stands on the new group while the list still holds the old one, so
    // saving has to come before yukle. Answering no drops the edits.
    if (kaydedilmemis()
        && u4Mesaj(QStringLiteral("Değişilikler kaydedilsin mi?"), QStringLiteral("Uyarı"), 1) == mrYes)
        KaydetClick();
    btnKaydet->setEnabled(false);
    m_silinenGrup.clear();
    // With no open query or no groups the code stays empty, and yukle then just clears the list.
    const QString grup = qGruplar && qGruplar->Active() && !qGruplar->IsEmpty()
                             ? qGruplar->FieldByName(QStringLiteral("OKOD")).asString()
                             : QString();
    yukle(grup);
}

void Tfurungrubuarizakodlari::yukle(const QString& grup)
{
    // While this is set, degisti does not enable the save button and ArizaKodChange does not check
    // codes, so stored rows raise neither questions nor the unsaved state.
    m_yukleniyor = true;
    m_grup = grup;
    // A half-entered row is abandoned before the rows beneath it are cleared.
    if (mdArizaKod.State() == DataSetState::Edit || mdArizaKod.State() == DataSetState::Insert) mdArizaKod.Cancel();
    mdArizaKod.DisableControls();
    mdArizaKod.clearRows();
    if (!grup.isEmpty()) {
        Query q(dbDeri().connection(), QStringLiteral("select * from STOKARZGRKOD where UKODU=:UKODU"));
        q.bind(kUKODU, grup);
        q.exec();
        while (q.next()) mdArizaKod.appendRow({q.value(kUKODU), q.value(kKOD), q.value(kACIKLAMA)});
    }
    mdArizaKod.EnableControls();
    mdArizaKod.First();
    m_yukleniyor = false;
}

void Tfurungrubuarizakodlari::ArizaKodChange()
{
    if (m_yukleniyor) return;
    // The result is not used: the call is made for its offer of a new record, and an unknown code
    // may stay in the row. KaydetClick is where it is refused.
    arizaKoduVar(mdArizaKod.FieldByName(kKOD).asString());
}

void Tfurungrubuarizakodlari::ArizaKodButtonClick()
{
    QString secilen;
    u4listAc(QStringLiteral("OKOD"), kAile, QString(), QStringLiteral("OKOD"), QString(), QString(), nullptr,
             mdArizaKod.FieldByName(kKOD).asString(), QString(), QString(), secilen);
    // Nothing was picked, so the row keeps its code.
    if (secilen.isEmpty()) return;
    // A field can be set only in a row under edit; one already being edited or inserted is used as
    // it is. Setting the value then triggers ArizaKodChange.
    if (mdArizaKod.State() == DataSetState::Browse) mdArizaKod.Edit();
    mdArizaKod.FieldByName(kKOD).setValue(secilen);
}

void Tfurungrubuarizakodlari::SatirIptalClick()
{
    if (mdArizaKod.IsEmpty()) return;
    // Noted before the row goes, because once the list is empty no row is left to tell grupKodu
    // which group to save.
    m_silinenGrup = mdArizaKod.FieldByName(kUKODU).asString();
    // A new row that was not posted yet is withdrawn; a posted one is deleted.
    if (mdArizaKod.State() == DataSetState::Insert) mdArizaKod.Cancel();
    else mdArizaKod.Delete();
    btnKaydet->setEnabled(true);
}

void Tfurungrubuarizakodlari::CokluEkleClick()
{
    // The clipboard text is the starting value of the box, so a copied column of codes can be
    // taken over directly. An empty sonuc ends the action without change.
    QString metin = QApplication::clipboard()->text(), sonuc;
    u4InputBox(QStringLiteral("Ürün Grupları"), QStringLiteral("Eklenecek Ürün Grupları"), metin, true, true, sonuc);
    if (sonuc.isEmpty()) return;
    if (mdArizaKod.State() == DataSetState::Edit || mdArizaKod.State() == DataSetState::Insert) mdArizaKod.Post();
    // The two-character line end is tried first so that it splits once, not twice. "ARZ01", an
    // empty line and " ARZ02 " give two rows, ARZ01 and ARZ02, since blank lines are skipped and
    // the rest trimmed.
    for (const QString& satir : metin.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (satir.trimmed().isEmpty()) continue;
        mdArizaKod.Append();
        // Each line is a fault code, whatever the box's caption says; the group comes from
        // OnNewRecord.
        mdArizaKod.FieldByName(kKOD).setValue(satir.trimmed());
        mdArizaKod.Post();
    }
    btnKaydet->setEnabled(true);
}

// Picks the group to save: that of the current row, else that of the last deleted row, else the
// loaded one. The fallbacks allow an emptied list to be saved, which removes the group's stored
// rows.
QString Tfurungrubuarizakodlari::grupKodu() const
{
    if (!mdArizaKod.IsEmpty()) return mdArizaKod.FieldByName(kUKODU).asString();
    return m_silinenGrup.isEmpty() ? m_grup : m_silinenGrup;
}

bool Tfurungrubuarizakodlari::KaydetClick()
{
    // The text still in the cell editor has to reach the data set first, and the row has to be
    // posted next; otherwise the last entry would be missing from the rows collected below.
    cxGrid2->commitEditor();
    if (mdArizaKod.State() == DataSetState::Edit || mdArizaKod.State() == DataSetState::Insert) mdArizaKod.Post();
    const QString grup = grupKodu();
    // Without a group there is nothing to replace, and the caller gets false as for an unknown
    // code.
    if (grup.isEmpty()) return false;
    struct Satir {
        QString kod, aciklama;
    };
    QList<Satir> satirlar;
    const Field& kod = mdArizaKod.FieldByName(kKOD);
    const Field& aciklama = mdArizaKod.FieldByName(kACIKLAMA);
    for (int r = 0; r < mdArizaKod.RecordCount(); ++r)
        satirlar << Satir{mdArizaKod.rowValue(r, kod).toString(), mdArizaKod.rowValue(r, aciklama).toString()};
    // Every code is checked before the transaction: its question may offer a new record.
    for (const Satir& s : satirlar)
        if (!s.kod.trimmed().isEmpty() && !arizaKoduVar(s.kod)) return false;
    Database& db = dbDeri().connection();
    Transaction t(db);
    // Deleting and inserting belong to one transaction, so the old rows and their replacements are
    // committed together.
    db.exec(QStringLiteral("delete from STOKARZGRKOD where UKODU=:UKODU"), {{kUKODU, grup}});
    // A pair is written once; codes compare as the table's key does, without letter case.
    QSet<QString> yazilan;
    // Blank codes are left out and the first of several equal codes wins: with "ARZ01" followed by
    // "arz01" only the first is written, with its own spelling and description.
    for (const Satir& s : satirlar) {
        if (s.kod.trimmed().isEmpty()) continue;
        const QString anahtar = turkishUpper(s.kod);
        if (yazilan.contains(anahtar)) continue;
        yazilan.insert(anahtar);
        db.exec(QStringLiteral("insert into STOKARZGRKOD (UKODU,STOKARZGRKOD,ACIKLAMA) VALUES(:UKODU,:STOKARZGRKOD,:ACIKLAMA)"),
                {{kUKODU, grup}, {kKOD, s.kod}, {kACIKLAMA, s.aciklama}});
    }
    t.commit();
    u4Mesaj(QStringLiteral("Kayıt İşlemi Tamamlanmıştır."), QString(), 2);
    // Reached only after the commit, so the list counts as unsaved until the rows are stored.
    btnKaydet->setEnabled(false);
    m_silinenGrup.clear();
    return true;
}

void Tfurungrubuarizakodlari::CikisClick()
{
    if (u4Mesaj(QStringLiteral("Çıkmak istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes) return;
    closeForm(*this);
}

void Tfurungrubuarizakodlari::keyPressEvent(QKeyEvent* e)
{
    // Keys that formKey does not handle go on to the widget's normal processing.
    if (!formKey(e, {}, [this] { CikisClick(); })) QWidget::keyPressEvent(e);
}

} // namespace vx
