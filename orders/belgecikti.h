#pragma once
// What the order and quotation forms share around their outputs: file names, the print
// engine, the activity page's buttons, the note marker, picked texts and the order of the
// command menu.
#include "framework/belgecikti.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;
class QWidget;

namespace vx {

class Database;
class DataGrid;
class DataSet;
class Field;

// A name made of the user's data for a file inside a folder: the separators made blanks,
// no "..", no leading dots ("belge" when nothing is left).
QString klasorIcinAd(const QString& Ad);

// The base name of a document's output files by its format parameter: "EVRAKNO" the
// document number, "KODU+EVRAKNO" the account code followed by the number, "TEKLIFKONU" the
// subject where one is given (Konu not null), anything else the account code. Made safe.
QString belgeCiktiAdi(const QString& Bicim, const QString& Kodu, const QString& EvrakNo,
                      const QString* Konu = nullptr);

// A folder below Kok by its parts, each made a plain name (blank parts left out); empty when
// the result would not lie inside Kok.
QString altKlasor(const QString& Kok, const QStringList& Parcalar);

// The activity page's buttons above its grid and the grid's double click (only with rows).
struct AktiviteKomutlari {
    std::function<void()> yeni, mail, sms, faks, ac;
};
struct AktiviteDugmeleri {
    QToolButton *yeni, *mail, *sms, *faks;
};
AktiviteDugmeleri aktiviteDugmeleriKur(QWidget& sayfa, DataGrid& grid, const AktiviteKomutlari& k);

// The print engine of the documents' outputs (FormYazdir, ExcelDokumAl) and the sales-price
// pick of their lines.
const CiktiMotoru& raporCiktiMotoru();

// The line's last sales price of the account for its item in unit `Birim` into its FIYAT,
// DOVKOD, BIRIM and ACIKLAMA (written while `Koruma` is on); no when it has none.
bool sonSatisFiyati(DataSet& Satir, const QString& Kodu, const QString& Birim, bool& Koruma);
// A document number typed ending in "-" completed by the mask of parameter `Bicim` over
// `Tablo`'s EVRAKNO ("-" alone: the mask's number only), while it fits the field.
void evrakNoTamamla(Field& EvrakNo, const QString& Bicim, const QString& Tablo);

// A code column's button on the lines' grid: the list of `tablo` picks the code by its
// `anahtar` (filtered by `kosul()` when given); the line goes into edit, `secildi` takes it.
struct SatirDugmesi {
    const char *alan, *tablo, *anahtar;
    std::function<QString()> kosul{};
};
void satirDugmeleri(DataGrid& Grid, DataSet& Satirlar, const QList<SatirDugmesi>& Aramalar,
                    const std::function<void(const QString& Alan, const QString& Secim)>& Secildi);

// The button "..." (hint "Açıklama Listesi") above a description page.
QToolButton* aciklamaListesiDugmesi(QWidget& Sayfa, const std::function<void()>& Tiklaninca);

// The note marker beside the document number's edit: shown when NOTYAZ holds a row of the key.
QLabel* notIsaretiKur(QWidget& sahip);
void notIsaretiGuncelle(QLabel& isaret, QWidget* edit, Database& db, const QString& YaziKodu);

// "Açıklama Listesi": a stored text of TEKLIFNOT; yes when one was chosen.
bool teklifNotuSec(Database& db, QString& Yazi);
// A description of the code family (OKOD rows of family Aile); yes when one was chosen.
bool okodAciklamaSec(Database& db, const QString& Aile, QString& Aciklama);

// The stock texts a line's long description can take: the STOK column of each choice and its
// caption ("Stok adı ekle" ...).
struct StokMetni {
    const char *sutun, *baslik;
};
const QList<StokMetni>& stokMetinleri();
// The column Kaynak (0..5) of the item's card; null when the item or the choice is none.
QVariant stokMetniOku(Database& db, const QString& StokKod, int Kaynak);

// The command menu put in the order of the captions given; the others after them in their order.
void menuSirala(QMenu& menu, const QStringList& Sira);

// The same engine through the documents' print and Excel seams (belgeFormYazdirSeam,
// belgeExcelDokumSeam).
const CiktiMotoru& belgeSeamCiktiMotoru();

} // namespace vx
