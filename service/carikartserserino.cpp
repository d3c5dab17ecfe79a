/*
 * Shows one system and, below it, the accounts and slips that share its serial number. The open
 * routine sets the key and calls MasterShow, which opens the system first, because the serial
 * number in its row binds both lists. A click on a slip column changes the sort state and reloads
 * only the slips, while double clicks open the record behind a row. Closing the window closes the
 * system query and empties both lists.
 */
#include "service/carikartserserino.h"

#include "accounts/sublist.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "framework/reportform.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formopen.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "service/arz_b.h"
#include "service/servicewindow.h"
#include "service/teknikt.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// Builds the widgets and wires the events but reads no data, since the key is set only after
// construction.
TfcarikartserSeriNo::TfcarikartserSeriNo(QWidget* parent) : QWidget(parent), teknikt(nullptr, seriNoTekniktSQL())
{
    QVBoxLayout* main = nullptr;
    BilgiGirisBar* bar = serviceWindowBar(this, "TfcarikartserSeriNo", QSize(900, 620), main);
    setWindowTitle(QStringLiteral("Seri No Kontrolü"));
    addBarButtons(bar, this,
                  {ReportButton::own("btnSistemKarti", QStringLiteral("&Sistem Kartı"), QStyle::SP_FileDialogInfoView,
                                     [this] { btnSistemKartiClick(); })
                       .into(&btnSistemKarti),
                   ReportButton::own("btnCikis", QStringLiteral("Çı&kış"), QStyle::SP_DialogCloseButton,
                                     [this] { btnCikisClick(); })
                       .afterSeparator()
                       .into(&btnCikis)});

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlSistem"));
    QGridLayout* g = headerGrid(header);
    // Each header row is given SistemAlanlari, the same map MasterShow hands to showFields.
    auto row = [&](int r, int c, const QString& caption, std::initializer_list<std::pair<const char*, int>> fields) {
        readOnlyFieldRow(g, r, c, caption, QStringLiteral("teknikt"), fields, SistemAlanlari);
    };
    row(0, 0, QStringLiteral("Kod"), {{"KODU", 0}});
    row(0, 1, QStringLiteral("Sistem"), {{"SISTEM", 0}});
    row(1, 0, QStringLiteral("Ürün"), {{"UKODU", 0}});
    row(1, 1, QStringLiteral("Marka"), {{"MARKA", 0}});
    row(2, 0, QStringLiteral("Model"), {{"MOD", 0}});
    row(2, 1, QStringLiteral("Seri No"), {{"SERINO", 0}});
    row(3, 0, QStringLiteral("Not"), {{"ACIKLAMA1", 0}});
    row(3, 1, QStringLiteral("Adres"), {{"ADRES1", 0}});
    row(4, 0, QStringLiteral("Semt/Şehir"), {{"SEMT", 0}, {"SEHIR", 0}});
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    main->addWidget(header);

    auto* lists = new QSplitter(Qt::Vertical, this);
    lists->setChildrenCollapsible(false);
    QWidget* cariler = titledPage(lists, "tsCariler", QStringLiteral("Cari Kartlar"));
    QWidget* servisler = titledPage(lists, "tsServisler", QStringLiteral("Servisler"));
    kart = std::make_unique<SubList>(cariler, "DBGrid1");
    arz = std::make_unique<SubList>(servisler, "DBGrid2");
    lists->addWidget(cariler);
    lists->addWidget(servisler);
    lists->setSizes({180, 300});
    main->addWidget(lists, 1);

    kart->onOpen([this] { kartDblClick(); });
    arz->onOpen([this] { arzDblClick(); });
    // The field is looked up from the section at the time of the click; a section without a field
    // is ignored.
    connect(arz->grid->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
                if (const Field* f = arz->grid->model()->fieldOf(section)) arzTitleClick(f->FieldName);
            }));
}

TfcarikartserSeriNo::~TfcarikartserSeriNo()
{
    // The lists are emptied in the destructor body, while the grids still exist: the members go
    // next, and the child widgets last, with the QWidget base.
    for (SubList* l : {kart.get(), arz.get()})
        if (l) l->clear();
}

QString TfcarikartserSeriNo::serino() const
{
    // The check comes first so that SERINO is read only from an existing row.
    return teknikt.Active() && !teknikt.IsEmpty() ? teknikt.FieldByName(QStringLiteral("SERINO")).asString() : QString();
}

void TfcarikartserSeriNo::MasterShow()
{
    // db() dereferences Baglanti, so the default connection must be in place before the first db()
    // below. A connection set by the caller is kept.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    teknikt.Connection = Baglanti;
    // The field definitions are built only while there are none, so a second call does not add
    // them again.
    if (teknikt.fieldCount() == 0) u4AlanlariYapBag(QStringLiteral("TEKNIKT"), teknikt, db());
    teknikt.Parameters = {{QStringLiteral("KODU"), Kodu}, {QStringLiteral("SISNO"), SisNo}};
    teknikt.Open();
    showFields(teknikt, SistemAlanlari);
    kart->setLayout(QStringLiteral("L_KART"), db());
    kart->load(db(), QStringLiteral("KART"), seriNoKartSQL(), {{QStringLiteral("SERINO"), serino()}});
    arz->setLayout(QStringLiteral("L_ARZ"), db());
    arzAc();
}

void TfcarikartserSeriNo::arzAc()
{
    // The alias must be the one seriNoArzSQL gives the slip table. The text is built from the
    // current Siralama on each call, so a changed order takes effect by calling this again.
    arz->load(db(), QStringLiteral("ARZ"), seriNoArzSQL(Siralama.orderBy(QStringLiteral("A"))),
              {{QStringLiteral("SERINO"), serino()}});
    // The formats are set on the loaded dataset, so they are applied again after each reload.
    if (arz->data) u4AlanFormatla(*arz->data);
    wholeNumbers(arz->data.get(), {"AFIS", "FATREFNO", "IFISNO"});
}

void TfcarikartserSeriNo::kartDblClick()
{
    if (!teknikt.Active() || teknikt.IsEmpty() || !kart->hasRow()) return;
    // The code comes from the selected row, not from the header: another account can hold a system
    // with the same serial number.
    openDeclaredForm(QStringLiteral("Tfcarikart2"),
                     oneRecord(QStringLiteral("KODU"), kart->text("KODU"),
                               {.owner = this, .ek = {{QStringLiteral("kartTipi"), QStringLiteral("K")}}}));
}

void TfcarikartserSeriNo::btnSistemKartiClick()
{
    // Without a system row there is no key to open, and the button does nothing. The key is taken
    // from the loaded row, not from Kodu and SisNo.
    if (!teknikt.Active() || teknikt.IsEmpty()) return;
    tekniktKaydiAc(teknikt.FieldByName(QStringLiteral("KODU")).asString(),
                   teknikt.FieldByName(QStringLiteral("SISNO")).asString(), this);
}

void TfcarikartserSeriNo::arzDblClick()
{
    if (!arz->hasRow()) return;
    arz_bAc(false, arzKosulu(arz->value("AFIS").toDouble()), false, QString(), QString(), this, 0, QString(),
            QStringLiteral("1"));
}

void TfcarikartserSeriNo::arzTitleClick(const QString& fieldName)
{
    // A refused column returns before the reload, so the rows and the order stay as they are.
    if (!Siralama.baslikTikla(db(), fieldName)) return;
    arzAc();
}

void TfcarikartserSeriNo::btnCikisClick()
{
    close();
}

void TfcarikartserSeriNo::keyPressEvent(QKeyEvent* e)
{
    // Only a plain Escape closes the window; with Shift or Ctrl held the key goes on to QWidget.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        runGuarded([this] { btnCikisClick(); });
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TfcarikartserSeriNo::closeEvent(QCloseEvent* e)
{
    // Closing a QWidget does not by itself delete it, so the data is released here and not left to
    // the destructor.
    runGuarded([this] {
        teknikt.Close();
        kart->clear();
        arz->clear();
    });
    QWidget::closeEvent(e);
}

TfcarikartserSeriNo* carikartserSeriNoAc(const QString& Kodu, const QString& SisNo)
{
    // Callers must be ready for a null pointer when the code is blank or only spaces.
    if (Kodu.trimmed().isEmpty()) return nullptr;
    auto* f = openMdiForm<TfcarikartserSeriNo>(nullptr);
    centreMdiChild(f);
    // Both parts of the key must be set before MasterShow, which binds them to the system query.
    f->Kodu = Kodu;
    f->SisNo = SisNo;
    f->MasterShow();
    return f;
}

} // namespace vx
