/*
 * Shows the measurements taken on a customer's systems as three linked lists and a chart. Control
 * runs one way: SorguAc lists the systems, SorguAc_Olcum the values of the chosen system,
 * SorguAc_Olcum2 the history of the chosen value, and grafikDoldur draws that history. Each step
 * ends by calling the next, and a move in the first or second grid enters the chain at its place.
 * The shared state is Kodu and AFis: they have to be set before MasterShow, and a positive AFis
 * narrows the first two lists to one slip. The chart can be saved as a picture or printed, both
 * through grafikCiz.
 */
#include "service/arz_oh.h"

#include "framework/folders.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "core/fixedcolumns.h"
#include "service/servicewindow.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vx {

namespace {

const QString kAFIS = QStringLiteral("AFIS");
const QString kKODU = QStringLiteral("KODU");
const QString kSISNO = QStringLiteral("SISNO");
const QString kBIRIMKOD = QStringLiteral("BIRIMKOD");
const QString kOLCUM = QStringLiteral("OLCUM");
const QString kMINDEGER = QStringLiteral("MINDEGER");
const QString kMAXDEGER = QStringLiteral("MAXDEGER");
const QString kTARIH = QStringLiteral("TARIH");
const QString kCaptionDegerler = QStringLiteral("Cihaz Ölçüm Değerleri ");

// A read-only list of ARZ_OH rows under a statement of its own, shown in `grid`.
void listeAc(DataGrid* grid, std::unique_ptr<QueryDataSet>& data, const QString& sql, const Params& params,
             bool tarihli)
{
    Database& db = dbDeri().connection();
    // The grid lets go first, because the assignment below destroys the dataset it is showing.
    grid->setDataSet(nullptr);
    data = std::make_unique<QueryDataSet>(&db, sql);
    data->Parameters = params;
    u4AlanlariYapBag(QStringLiteral("ARZ_OH"), *data, db);
    // TARIH comes from the joined slip and not from ARZ_OH, so it is added by hand. The fields
    // have to be complete before Open.
    if (tarihli) data->addField(kTARIH, u'D');
    data->Open();
    u4AlanFormatla(*data);
    wholeNumbers(data.get(), {"REFNO", "AFIS"});
    // Attached last, when the rows are loaded and the formats set.
    grid->setDataSet(data.get());
}

// A null or invalid date gives an empty text, which the chart then uses as its label.
QString tarihYazi(const QVariant& v)
{
    const QDateTime t = v.toDateTime();
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QToolButton* cikisDugmesi(BilgiGirisBar* bar, const char* name)
{
    return bar->addBarButton(name, QStringLiteral("     Çıkış     "), QStyle::SP_DialogCloseButton);
}

} // namespace

// --- Tfarz_oh ----------------------------------------------------------------------------

Tfarz_oh::Tfarz_oh(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* l = nullptr;
    // Fills l with the window's layout, so it has to run before anything is added to the window.
    ToolBar1 = serviceWindowBar(this, "Tfarz_oh", QSize(980, 600), l);
    setWindowTitle(QStringLiteral("Cihaz Ölçüm Bilgileri"));
    setListColour(*this);
    // Makes a bar button and ties it to a member function. Going through guarded, like the other
    // connections here, gives the handlers one common treatment of exceptions.
    const auto dugme = [this](const char* name, const char* caption, QStyle::StandardPixmap icon,
                              void (Tfarz_oh::*handler)()) {
        QToolButton* b = ToolBar1->addBarButton(name, QString::fromUtf8(caption), icon);
        connect(b, &QToolButton::clicked, this, guarded([this, handler] { (this->*handler)(); }));
        return b;
    };
    tbYeni = dugme("tbYeni", "Yeni Kayıt", QStyle::SP_FileIcon, &Tfarz_oh::tbYeniClick);
    tbDuzelt = dugme("tbDuzelt", "Düzelt", QStyle::SP_FileDialogDetailedView, &Tfarz_oh::tbDuzeltClick);
    tbIptal = dugme("tbIptal", "İptal", QStyle::SP_TrashIcon, &Tfarz_oh::tbIptalClick);
    ToolButton1 = dugme("ToolButton1", "Grafik Kaydet", QStyle::SP_DialogSaveButton, &Tfarz_oh::ToolButton1Click);
    ToolButton4 = dugme("ToolButton4", "Grafik Yazdır", QStyle::SP_FileDialogListView, &Tfarz_oh::ToolButton4Click);
    tbCikis = cikisDugmesi(ToolBar1, "tbCikis");
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    l->addWidget(split, 1);

    // Left: the customer, the measured systems and their values.
    auto* sol = new QWidget(split);
    sol->setObjectName(QStringLiteral("Panel1"));
    auto* sl = new QVBoxLayout(sol);
    sl->setContentsMargins(2, 2, 2, 2);
    auto* musteri = new QHBoxLayout;
    musteri->addWidget(new QLabel(QStringLiteral("Müşteri Kodu"), sol));
    Edit1 = new TaComboEdit(sol);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->XlTable = QStringLiteral("KART");
    Edit1->XlFilter = QStringLiteral("CKP<>'P'");
    Edit1->XlOrder = kKODU;
    Edit1->XlKey = kKODU;
    musteri->addWidget(Edit1, 1);
    Button1 = new QPushButton(QStringLiteral("Listele"), sol);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    musteri->addWidget(Button1);
    sl->addLayout(musteri);

    QWidget* sistemler = titledPage(sol, "cxG1Panel", QStringLiteral("Ölçüm Yapılan Cihazlar"));
    cxG1 = new DataGrid(sistemler);
    cxG1->setObjectName(QStringLiteral("cxG1"));
    cxG1->setGridDef(fixedColumns({{"SISNO", "Sistem", 120}}));
    sistemler->layout()->addWidget(cxG1);
    sl->addWidget(sistemler, 1);

    QWidget* degerler = titledPage(sol, "cxG2Panel", kCaptionDegerler);
    // Taken before the grid is created in the page, while the title is the label there to be
    // found. SorguAc_Olcum writes the account and system into it.
    lblOlcum = degerler->findChild<QLabel*>();
    cxG2 = new DataGrid(degerler);
    cxG2->setObjectName(QStringLiteral("cxG2"));
    cxG2->setGridDef(fixedColumns({{"BIRIMKOD", "Birim Kod", 90}, {"OLCUM", "Ölçüm", 70},
                                   {"MINDEGER", "Min.Değer", 80}, {"MAXDEGER", "Max.Değer", 80}}));
    degerler->layout()->addWidget(cxG2);
    sl->addWidget(degerler, 2);

    // Right: the history of the value and its chart.
    QWidget* sag = titledPage(split, "Panel2", kCaptionDegerler);
    // As with lblOlcum, the title is looked up before the grid and the chart are added. baslikSor
    // later offers its text as the report title.
    lblGecmis = sag->findChild<QLabel*>();
    auto* sagBol = new QSplitter(Qt::Vertical, sag);
    sag->layout()->addWidget(sagBol);
    cxG3 = new DataGrid(sagBol);
    cxG3->setObjectName(QStringLiteral("cxG3"));
    cxG3->setGridDef(fixedColumns({{"TARIH", "Tarih", 90}, {"OLCUM", "Ölçüm", 80},
                                   {"MINDEGER", "Min Değer", 80}, {"MAXDEGER", "Max Değer", 80}}));
    DBChart1 = new QChartView(new QChart, sagBol);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    DBChart1->setMinimumHeight(220);
    QChart* c = DBChart1->chart();
    c->legend()->setAlignment(Qt::AlignBottom);
    // The chart takes ownership of the series in addSeries; the returned pointers stay valid
    // because grafikDoldur only clears the series and does not remove them.
    const auto seri = [c](const char* name, const QColor& colour) {
        auto* s = new QLineSeries;
        s->setName(QString::fromUtf8(name));
        QPen pen(colour);
        pen.setWidth(2);
        s->setPen(pen);
        s->setPointsVisible(false);
        s->setPointLabelsVisible(false);
        c->addSeries(s);
        return s;
    };
    Series1 = seri("Ölçüm", Qt::red);
    Series2 = seri("Min.", QColor(0, 128, 0));
    Series3 = seri("Max.", QColor(0, 128, 255));
    sagBol->setSizes({200, 320});
    split->setSizes({380, 600});

    // tmpGrafik has no table behind it: its fields are declared here, before Open, and
    // grafikDoldur looks them up by these same names.
    for (const char* f : {"OLCUM", "MINDEGER", "MAXDEGER"}) tmpGrafik.addField(QLatin1String(f), u'F');
    tmpGrafik.addField(kTARIH, u'D');
    tmpGrafik.Open();

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setDefaultSuffix(QStringLiteral("bmp"));
    SaveDialog1->setNameFilter(QStringLiteral("BMP files (*.bmp)"));
    SaveDialog1->setDirectory(documentsFolder());

    // Connected at the end, when the grids, labels and series that the handlers use all exist.
    connect(cxG1, &DataGrid::currentRecordChanged, this, guarded([this](int) { cxG1View1CellClick(); }));
    connect(cxG2, &DataGrid::currentRecordChanged, this, guarded([this](int) { cxG2View1CellClick(); }));
}

// The datasets are members and are destroyed before QWidget deletes its child grids, so the grids
// have to let go of them here.
Tfarz_oh::~Tfarz_oh()
{
    for (DataGrid* g : {cxG1, cxG2, cxG3}) g->setDataSet(nullptr);
}

// Sets the window up for one of two ways in, and relies on Kodu and AFis being set already. With
// AFis 1500 the customer is locked and the lists load at once; with AFis 0 the customer box and
// its button are opened and nothing is loaded.
void Tfarz_oh::MasterShow()
{
    // Buttons by the user's rights.
    const QString modul = QStringLiteral("M_CIHAZOLCUM");
    tbYeni->setEnabled(u4AltYetkiKontrol(modul, QStringLiteral("INS"), false));
    tbDuzelt->setEnabled(u4AltYetkiKontrol(modul, QStringLiteral("UPD"), false));
    tbIptal->setEnabled(u4AltYetkiKontrol(modul, QStringLiteral("DEL"), false));
    // The customer is fixed; a slip's system too.
    Edit1->setText(Kodu);
    Edit1->setEnabled(false);
    Button1->setEnabled(false);
    if (AFis < 1) {
        // From the menu, nothing until a customer is listed
        for (QToolButton* b : {tbYeni, tbDuzelt, tbIptal}) b->setEnabled(false);
        Edit1->setEnabled(true);
        Button1->setEnabled(true);
        return;
    }
    SorguAc();
}

// Kodu changes only here, so text typed into Edit1 has no effect on queries, titles or the entry
// window until the button is pressed.
void Tfarz_oh::Button1Click()
{
    Kodu = Edit1->text().trimmed();
    SorguAc();
}

// The grouping gives each system once, however many values were measured on it. The text of the
// condition and its parameter are chosen by the same flag and have to stay a pair.
void Tfarz_oh::SorguAc()
{
    const bool fisli = AFis > 0;
    listeAc(cxG1, qrySistem,
            QStringLiteral("select SISNO from ARZ_OH ") + (fisli ? QStringLiteral("where AFIS=:AFIS ") : QStringLiteral("where KODU=:KODU "))
                + QStringLiteral("group by SISNO order by SISNO"),
            fisli ? Params{{kAFIS, AFis}} : Params{{kKODU, Kodu}}, false);
    SorguAc_Olcum();
}

// Empty when the list was not opened yet or has no rows. The queries then look for an empty system
// number, and the entry window is given an empty one.
QString Tfarz_oh::seciliSistem() const
{
    if (!qrySistem || !qrySistem->Active() || qrySistem->IsEmpty()) return {};
    return qrySistem->FieldByName(kSISNO).asString();
}

// The join serves only the order: SIRANO puts the values in the sequence set in ARZ_OK, and REFNO
// settles ties. Being an outer join, it keeps values whose BIRIMKOD has no row there.
void Tfarz_oh::SorguAc_Olcum()
{
    const bool fisli = AFis > 0;
    const QString sisno = seciliSistem();
    Params p{{kSISNO, sisno}};
    if (fisli) p.emplace_back(kAFIS, AFis);
    else p.emplace_back(kKODU, Kodu);
    listeAc(cxG2, qryOlcum,
            QStringLiteral("select O.* from ARZ_OH O left outer join ARZ_OK K on O.BIRIMKOD=K.BIRIMKOD ")
                + (fisli ? QStringLiteral("where O.AFIS=:AFIS and O.SISNO=:SISNO ")
                         : QStringLiteral("where O.KODU=:KODU and O.SISNO=:SISNO "))
                + QStringLiteral("order by K.SIRANO, O.REFNO"),
            p, false);
    lblOlcum->setText(kCaptionDegerler + Kodu + QLatin1Char(' ') + sisno);
    SorguAc_Olcum2();
}

// The history is not limited to the slip even when AFis is set, since its purpose is to compare
// visits. It is limited by system, unit and, if known, customer, and dated by GTARIH of the slip
// each value belongs to.
void Tfarz_oh::SorguAc_Olcum2()
{
    const QString sisno = seciliSistem();
    QString birim;
    if (qryOlcum && qryOlcum->Active() && !qryOlcum->IsEmpty()) birim = qryOlcum->FieldByName(kBIRIMKOD).asString();
    Params p{{kSISNO, sisno}, {kBIRIMKOD, birim}};
    QString sql = QStringLiteral(
        "select O.*,A.GTARIH as TARIH from ARZ_OH O left outer join ARZ A on A.AFIS=O.AFIS "
        "left outer join ARZ_OK K on K.BIRIMKOD=O.BIRIMKOD where O.SISNO=:SISNO and O.BIRIMKOD=:BIRIMKOD");
    // A blank customer code leaves the condition out; kept in, it would look for rows with a blank
    // code.
    if (!Kodu.trimmed().isEmpty()) {
        sql += QStringLiteral(" and O.KODU=:KODU");
        p.emplace_back(kKODU, Kodu);
    }
    sql += QStringLiteral(" order by A.GTARIH, O.REFNO");
    // The last argument is true because this statement, unlike the other two, returns a TARIH
    // column.
    listeAc(cxG3, qryOlcum2, sql, p, true);
    lblGecmis->setText(kCaptionDegerler + Kodu + QLatin1Char(' ') + sisno + QStringLiteral(" - ") + birim);
    grafikDoldur();
}

// Rebuilds the chart from the history: point n stands for row n, so the horizontal axis counts
// visits and the dates are only labels. Two visits a year apart lie as close together as two in
// one week.
void Tfarz_oh::grafikDoldur()
{
    tmpGrafik.DisableControls();
    tmpGrafik.clearRows();
    for (QLineSeries* s : {Series1, Series2, Series3}) s->clear();
    QChart* c = DBChart1->chart();
    // The axes are made new each time, with the labels of the new rows. removeAxis hands the axis
    // back to the caller, so it is deleted here; axes() returns a copy, so the loop is not
    // disturbed by the removal.
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The start has to lie below the first label's position, which is 0.
    x->setStartValue(-1);
    auto* y = new QValueAxis;
    // Start values the wrong way round, so that the first number replaces both; lo stays above hi
    // only if no number was found.
    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    int n = 0;
    const DataSet& h = *qryOlcum2;
    for (int r = 0; r < h.RecordCount(); ++r, ++n) {
        const QVariant tarih = h.rowValue(r, h.FieldByName(kTARIH));
        tmpGrafik.Append();
        tmpGrafik.FieldByName(kTARIH).setValue(tarih);
        const std::pair<QLineSeries*, QString> seriler[] = {{Series1, kOLCUM}, {Series2, kMINDEGER}, {Series3, kMAXDEGER}};
        for (const auto& [s, alan] : seriler) {
            const QVariant v = h.rowValue(r, h.FieldByName(alan));
            tmpGrafik.FieldByName(alan).setValue(v);
            // A missing value is kept as null in tmpGrafik but adds no point. Its visit still has
            // a label, and the line runs straight from the value before it to the one after.
            if (v.isNull()) continue;
            s->append(n, v.toDouble());
            lo = std::min(lo, v.toDouble());
            hi = std::max(hi, v.toDouble());
        }
        tmpGrafik.Post();
        // Category labels must differ: a second visit on the same day gets an invisible mark.
        QString etiket = tarihYazi(tarih);
        while (x->categoriesLabels().contains(etiket)) etiket += QChar(0x200B);
        // QCategoryAxis ignores a label it already has, which would leave the point without one.
        // Three visits on one day therefore get the plain date, the date with one mark and the
        // date with two.
        x->append(etiket, n);
    }
    tmpGrafik.EnableControls();
    if (lo > hi) lo = 0, hi = 1;
    // A tenth of the span is left free above and below: values from 10 to 30 give 8 to 32. A
    // single value has no span and gets 1 on each side, so 5 gives 4 to 6; with no values at all
    // the range is -0.1 to 1.1.
    const double pay = hi > lo ? (hi - lo) * 0.1 : 1;
    y->setRange(lo - pay, hi + pay);
    // Half a step is left on each side: four visits give -0.5 to 3.5. The max keeps the range
    // valid without rows, where it is -0.5 to 0.5.
    x->setRange(-0.5, std::max(0, n - 1) + 0.5);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // A series can be attached only to an axis the chart already holds, so this follows the
    // addAxis calls.
    for (QLineSeries* s : {Series1, Series2, Series3}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

// Another system changes both its values and the history, so the chain starts at the second list;
// a move in cxG2 needs only the history.
void Tfarz_oh::cxG1View1CellClick()
{
    SorguAc_Olcum();
}

void Tfarz_oh::cxG2View1CellClick()
{
    SorguAc_Olcum2();
}

// A new record starts without a system, while the edit and delete handlers below pass the one
// chosen in the first list.
void Tfarz_oh::tbYeniClick()
{
    arz_oh2Ac(QStringLiteral("I"), Kodu, QString(), AFis, this);
}

void Tfarz_oh::tbDuzeltClick()
{
    arz_oh2Ac(QStringLiteral("U"), Kodu, seciliSistem(), AFis, this);
}

void Tfarz_oh::tbIptalClick()
{
    arz_oh2Ac(QStringLiteral("D"), Kodu, seciliSistem(), AFis, this);
}

void Tfarz_oh::tbCikisClick()
{
    close();
}

QChart* Tfarz_oh::chart() const
{
    return DBChart1->chart();
}

// Offers the history title as the report title and returns what the input box left in sonuc. Both
// callers take an empty text as a sign to stop.
QString Tfarz_oh::baslikSor()
{
    QString baslik = lblGecmis->text(), sonuc;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, sonuc);
    return sonuc;
}

// The chart is laid out in logical units and scaled onto target, so text and lines keep their
// proportion to the chart at any resolution.
void Tfarz_oh::grafikCiz(QPainter& p, const QRectF& target, const QSizeF& logical)
{
    // Laid out at the output's size and drawn from its scene; the window keeps its own.
    QChart* c = DBChart1->chart();
    const QRectF once = c->geometry();
    c->setGeometry(QRectF(QPointF(0, 0), logical));
    c->scene()->render(&p, target, QRectF(QPointF(0, 0), logical));
    c->setGeometry(once);
}

void Tfarz_oh::ToolButton1Click()
{
    const QString baslik = baslikSor();
    if (baslik.isEmpty()) return;
    QChart* c = DBChart1->chart();
    c->setTitle(baslik);
    // Takes the title off again on each way out: a cancelled dialog, a failed write or success.
    const auto gizle = qScopeGuard([c] { c->setTitle(QString()); });
    if (dialogHost().modal(QStringLiteral("SaveDialog1"), [this] { return SaveDialog1->exec(); }) != QDialog::Accepted)
        return;
    const QString dosya = SaveDialog1->selectedFiles().value(0);
    if (dosya.isEmpty()) return;
    QSize boy = DBChart1->size();
    // One short side is enough to drop the window's size: 390 by 600 is drawn as 900 by 600,
    // because the labels need room.
    if (boy.width() < 400 || boy.height() < 300) boy = QSize(900, 600);
    QImage resim(boy, QImage::Format_RGB32);
    resim.fill(Qt::white);
    {
        // The block ends the painter before the picture is saved.
        QPainter p(&resim);
        p.setRenderHint(QPainter::Antialiasing);
        grafikCiz(p, QRectF(QPointF(0, 0), boy), boy);
    }
    // save reports failure by its return value; the exception turns that into an error that
    // guarded receives, and skips the success message.
    if (!resim.save(dosya, "BMP"))
        throw std::runtime_error(QStringLiteral("%1: yazılamadı").arg(QDir::toNativeSeparators(dosya)).toStdString());
    u4Uyari(QStringLiteral("BMP dosyası oluşturuldu"));
}

void Tfarz_oh::ToolButton4Click()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialogHost().modal(QStringLiteral("PrintDialog1"), [&] { return dialog.exec(); }) != QDialog::Accepted) return;
    const QString baslik = baslikSor();
    if (baslik.isEmpty()) return;
    // Set again because the user may have changed the orientation in the print dialog.
    printer.setPageOrientation(QPageLayout::Landscape);
    QChart* c = DBChart1->chart();
    c->setTitle(baslik);
    const auto gizle = qScopeGuard([c] { c->setTitle(QString()); });
    // Declared after the guard and so destroyed before it: the page is finished before the title
    // is taken off the chart.
    QPainter p(&printer);
    // The painter stays inactive if the printer could not be started, and nothing could be drawn
    // with it.
    if (!p.isActive()) throw std::runtime_error("Yazıcıya yazılamadı");
    const QRect sayfa = printer.pageLayout().paintRectPixels(printer.resolution());
    // The logical size is the page at 96 dots per inch: 12000 pixels at 1200 dpi become 960 units,
    // close to the size of a window, so the chart's fonts come out in a readable size.
    grafikCiz(p, QRectF(QPointF(0, 0), sayfa.size()), QSizeF(sayfa.size()) * 96.0 / printer.resolution());
}

// Key events do not come through a connection, so the guard is applied here by hand. The return
// keeps Escape from being handled a second time by QWidget.
void Tfarz_oh::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        guarded([this] { tbCikisClick(); })();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The order matters: MasterShow reads both fields to decide what to lock and whether to load, so
// they are set first.
Tfarz_oh* arz_ohAc(const QString& Kodu, double AFis, QWidget* Sahip)
{
    auto* f = openMdiForm<Tfarz_oh>(Sahip);
    f->Kodu = Kodu;
    f->AFis = AFis;
    f->MasterShow();
    return f;
}

// Opened by name, the window gets no customer and slip 0, which leads MasterShow to the branch
// where the user picks the customer.
void declareArzOh()
{
    declareForm(DeclaredForm{FormDeclaration{.formClass = QStringLiteral("Tfarz_oh"),
                                             .module = QStringLiteral("M_CIHAZOLCUM"),
                                             .caption = QStringLiteral("Cihaz Ölçüm Bilgileri"),
                                             .menuCodes = {QStringLiteral("021001")}},
                             [](const FormOptions& o) -> QWidget* { return arz_ohAc(QString(), 0, o.owner); }});
}

} // namespace vx
