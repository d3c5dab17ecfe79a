#pragma once
#include "framework/ilksutun.h"
#include "core/dataset/dbdataset.h"
#include "core/ui/dialoghost.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <initializer_list>
#include <functional>
#include <utility>

class QBoxLayout;
class QPainter;
class QPushButton;
class QTextEdit;
class QToolButton;
class QWidget;

namespace vx {

class DataGrid;
class Database;
class DataSource;
class DBRichEdit;
class DataSet;
class TDokYonet;
class Field;
class QueryDataSet;
class Tfmastdet2;

// What the trade-document forms (stock documents, orders) share around their line grid.

// The cached lines of a document, which can be put in order again after their sequence
// numbers changed, without a reload: the rows are moved, the pending changes kept (a pending
// change finds its row by the row's data) and the cursor stays on its row. Not while editing.
class BelgeSatirlari : public TableDataSet {
public:
    using TableDataSet::TableDataSet;
    void sortRows(const QString& fieldName);
};

// A lookup column of a document's dataset, made once: `ad` shows `sonuc` of the row of
// `kaynak` whose `kaynakAnahtar` is the record's `anahtar`.
Field& belgeAramaAlani(DataSet& d, const char* ad, const char* baslik, int boy, const char* anahtar, DataSet* kaynak,
                       const char* kaynakAnahtar, const char* sonuc);

// A tool button with its caption beside its picture, named for lookups.
QToolButton* belgeAracDugmesi(QWidget* parent, const char* name, const char* caption);

// The strip of the document's own buttons above its line grid; the caller adds them.
QBoxLayout* satirDugmeSeridi(Tfmastdet2& form);

// STOKACIK shows no text: a picture says whether the line has a long description.
class StokAcikHucresi : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// The floating editor of a line's STOKACIK over the focused cell: the line posted first,
// the panel at the cell's corner (kept inside the lines' box), 230 wide and the row height
// + 100 high. Closing it writes a changed text into the line and posts the line.
void stokAcikPaneliniAc(DataGrid& grid, DataSet& satirlar, const QModelIndex& hucre, QWidget& panel, QTextEdit& editor,
                        QPushButton& kapat);
void stokAcikPaneliniKapat(DataGrid& grid, DataSet& satirlar, QWidget& panel, QTextEdit& editor);
// The floating editor's panel on `ust`, hidden: the text editor and "Kapat" (named `kapatAdi`).
QWidget* stokAcikPaneliKur(QWidget& ust, QTextEdit*& editor, QPushButton*& kapat, const char* kapatAdi);

// The floating editor follows the grid: a click on a STOKACIK cell allows and opens it, any
// scrolling closes it and clears the allowance `izin`, which starts set.
void stokAcikIzgarayaBagla(QObject* sahip, DataGrid& grid, QWidget& panel, bool& izin,
                           std::function<void(const QModelIndex&)> ac, std::function<void()> kapat);

// The "Açıklama" page of a document: the header's FISACIK in a rich-text editor and the
// button "..." (hint "Açıklama Listesi") above it.
void aciklamaSayfasiKur(QWidget& sayfa, DataSource& kaynak, DBRichEdit*& editor, QToolButton*& liste);
// The side pages of a trade document: its note as rich text on `aciklama` (the header's
// field `notAlani`, the editor named `notAdi`), its activity grid on `aktivite` and its
// document panel on `dokuman`, which links the document's fields `belgeAlanlari` to the
// header's `baslikAlanlari` ("SIPNO;KODU").
struct BelgeYanSayfalari {
    DataGrid* aktivite;
    TDokYonet* dokuman;
};
BelgeYanSayfalari belgeYanSayfalari(DataSource& kaynak, DataSet& baslik, QWidget* aciklama, const char* notAdi,
                                    const char* notAlani, QWidget* aktivite, QWidget* dokuman,
                                    const QString& belgeAlanlari, const QString& baslikAlanlari);

// A column shown but not typed into: its cells open no editor.
class SaltOkunurSutun : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// The item query of the lines read again for the codes the lines hold (the line being
// edited included), each once and bound: `sutunlar` of STOK, no row without codes. With
// `okunan`, the codes read last: the same codes are not read again.
void satirStoklariniOku(QueryDataSet& stok, DataSet& satirlar, const QString& sutunlar, QStringList* okunan = nullptr);
// The same over the codes of several line tables (a service slip's used and suggested materials).
void satirStoklariniOku(QueryDataSet& stok, std::initializer_list<DataSet*> satirlar, const QString& sutunlar,
                        QStringList* okunan = nullptr);

// The grid's cursor to the column of `alan` on the lines' current row.
void satirSutununaGit(DataGrid& grid, const DataSet& satirlar, const QString& alan);
// The line grid's cursor moved from `prev` to `cur`: the column left within its line goes to
// `cikis`, the column entered to `giris`. Nothing for a move within one column.
enum class SutunGecisi { Yok, Diger, Aciklama }; // Aciklama: into STOKACIK
SutunGecisi satirSutunGecisi(DataGrid& grid, const QModelIndex& cur, const QModelIndex& prev,
                             const std::function<void(const QString&)>& cikis,
                             const std::function<void(const QString&)>& giris);

// The lock a delete takes on a browsed document (one in edit holds its own already): taken
// with the delete's questions, given back when they refuse or the delete is cancelled.
class SilmeKilidi {
public:
    explicit SilmeKilidi(QString tablo) : m_tablo(std::move(tablo)) {}
    // False when another session holds the document (the user has been told).
    bool al(const DataSet& belge, const QStringList& alanlar);
    void birak();
    // The deleted document's lock went with it.
    void unut() { m_anahtar.clear(); }

    // Gives the lock back when it ends, whatever the cancel threw.
    struct SonundaBirak {
        SilmeKilidi& kilit;
        ~SonundaBirak()
        {
            try {
                kilit.birak();
            } catch (...) {
            }
        }
    };

private:
    QString m_tablo;
    QString m_anahtar;
};
// The lookup of a line column (its filter bound from the lines, or from the header for SISNO);
// a chosen code goes into the line, which is put into edit first.
void satirAramasiniAc(DataSet& baslik, DataSet& satirlar, const QString& alan);
// The line columns the parameter `parametre` names ("A;B"), those the dictionary and the lines know.
QStringList bosGecilmezSatirSutunlari(Database& db, const QString& parametre, const DataSet& satirlar);
// What a new header starts with: zero totals, the default VAT rate, the local currency, the
// default depot, and the user's authority code when YETKIKODUOTM is "E".
void yeniBelgeVarsayilanlari(DataSet& baslik, int kdv, Database& db);

// A field of the current record as text; empty while the dataset is closed or has no such field.
QString alanMetni(const DataSet& d, const char* alan);

// A document's proposed file name as a plain base name: no folder parts, no characters a
// file name cannot hold, no leading dots; "belge" when nothing is left.
QString safeBaseName(const QString& name);

// Shows a document dialog modally through the dialog host under `name`; `current` points
// at it while it is shown (tests answer it there). Answers the dialog's result.
template <class D>
int belgeDiyaloguGoster(const QString& name, D& dialog, D*& current)
{
    struct Birak {
        D*& p;
        ~Birak() { p = nullptr; }
    } birak{current};
    current = &dialog;
    return dialogHost().modal(name, [&dialog] { return dialog.exec(); });
}

} // namespace vx
