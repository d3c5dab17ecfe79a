#pragma once
#include "framework/bellektablosu.h"
#include "orders/belgecikti.h"
#include "orders/teklifstoksecim.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QLabel;

namespace vx {

class Database;
class DataGrid;
class Query;
class DataSet;
class Field;
class QueryDataSet;
class TfBaseFormDBM;

// What the order and the quotation share.

// A lookup column of a document: never a required field.
Field& aramaAlani(DataSet& d, const char* ad, const char* baslik, int boy, const char* anahtar, DataSet* kaynak,
                  const char* kaynakAnahtar, const char* sonuc);
// A document's number as its keys and note codes write it.
QString tamSayiMetni(double v);
// `Kosul` joined to `Filtre` by "and" (none when it is empty).
void veEkle(QString& Filtre, const QString& Kosul);
// Moving the current line one up (-1) or down (+1): the line being typed is posted; the number
// of the line it changes places with, 0 when there is none (no lines, either end).
int tasimaHedefi(DataSet& Satirlar, int Yon);
// The values of `Alan` of the lines `Bu` and `Obur` (numbered from 1) exchanged, `Obur`'s
// written first; the cursor ends on `Bu`.
void degerleriDegistir(DataSet& Satirlar, const QString& Alan, int Bu, int Obur);
// A text into a column, cut to the column's size.
void kesikYaz(Field& Alan, const QString& Metin);
// The last price of the item `StokKod` in the line's unit for the account (u4SonFiyat of the
// kind `Tur`): the price, currency, unit and text (cut to its column) into the line, which
// edits. The price; -1 when there is none, and nothing is written then.
double sonFiyatiYaz(DataSet& Satir, const QString& Kodu, const QString& StokKod, const QString& Tur);
// The account's default discounts (CISK, CISK2, CISK3) into the line's discounts that are 0;
// nothing for an account not found.
void hesapIskontolari(Database& Db, const QString& Kodu, DataSet& Satir);

// The header's YETKIKODU the user's first authority code, when YETKIKODUOTM asks for it.
void yetkiKoduVarsayilani(Database& Db, DataSet& Baslik);
// The system number is one of the account's (or none is given).
bool sistemHesabinda(Database& Db, const QString& Kodu, const QString& SisNo);

// A write into the stored document under its record's lock (another user editing it is
// told who, and that user's save would overwrite it): `Yaz` in one transaction. `Hata` gets
// the failure's text.
enum class KilitliYazim { Yazildi, Kilitlenmedi, Yazilamadi };
KilitliYazim kilitliYaz(Database& Db, const QString& Tablo, DataSet& Baslik, const QString& Anahtar,
                        const std::function<void()>& Yaz, QString* Hata = nullptr);

// The approval mail of a document when the parameter `parametre` is "E": mode 0 the request
// to the approvers (who hold `onayYetkisi` of `onayModulu`), 1 the approved notice to the
// addresses of `adresParametresi`. `baslik` reads the header with the account's name by the
// number bound as `noAdi`: its `durum` must be `bekleyen` (mode 0) or `onaylanan` (1) and
// `gider` may refuse it; `aciklama` is its rich description, `satirlar` reads its lines.
// `ad` names the document in the subject and the refusals; the mail is linked to the
// quotation (`teklif`) or the order, `gonderenAdresi`: from the sender's own address.
struct OnayMailiTanimi {
    const char* parametre;
    const char* onayModulu;
    const char* onayYetkisi;
    const char* adresParametresi;
    QString baslik;
    const char* noAdi;
    const char* durum;
    const char* aciklama;
    QString bekleyen, onaylanan;
    QString satirlar;
    const char* ad;
    bool teklif = false;
    bool gonderenAdresi = false;
    std::function<bool(const Query&)> gider{};
};
void onayMailiYolla(QWidget* Sahip, Database& Db, double No, int Mod, const OnayMailiTanimi& t);

// The activity page of a document: the buttons above its activities (new, mail, SMS, fax) and
// the list's double click, each for the header's account (KODU) and the document's number,
// which the activity form gets as `noAdi` and the composers as the quotation's (`teklif`) or
// the order's.
struct BelgeAktivitesi {
    DataSet& baslik;
    QueryDataSet& gorusmeler;
    const char* noAdi;
    std::function<double()> no;
    std::function<QString()> mailKonusu;
    bool teklif = false;
};
AktiviteDugmeleri belgeAktiviteleriKur(TfBaseFormDBM& Form, QWidget& Sayfa, DataGrid& Liste, const BelgeAktivitesi& b);

// The notes of a document: NOTYAZ's rows of `onek` and its number, opened under `baslik`,
// and the mark beside the edit of its number field `alan`.
struct BelgeNotu {
    const char* baslik;
    const char* onek;
    const char* alan;
};
// "Notlar" of the shown, stored document; then the mark.
void belgeNotlariniAc(TfBaseFormDBM& Form, DataSet& Baslik, QLabel* Isaret, const BelgeNotu& n);
// The mark beside the number: shown when the document has notes.
void belgeNotIsareti(TfBaseFormDBM& Form, DataSet& Baslik, QLabel* Isaret, const BelgeNotu& n);

// "Ödeme Planı": a new payment plan for the document `BagNo`, linked by its field `BagAlan`,
// with its account, total (GENTOPC) and date, of the kind `FisTuru`; `Ek` adds to what the
// plan gets.
void odemePlaniAc(DataSet& Baslik, const char* BagAlan, double BagNo, const QString& FisTuru, QVariantMap Ek = {});
// "Sipariş/Stok Karşılaştırma": the document's lines beside the stock balances; `Kaynak` "S"
// an order, "T" a quotation.
void stokKarsilastirmaAc(DataSet& Baslik, double No, const char* Kaynak);

// "Ürün Seçimi": the line being typed is posted and the product picker shown; once it is
// accepted the header edits and the items picked with a quantity are returned.
std::optional<QList<SecilenStok>> urunSecimiAc(QWidget& Form, DataSet& Baslik, DataSet& Satirlar);

// A computed money column of the lines (`ad`, captioned `baslik`) with the money decimals; a
// column the lines have already is kept.
void tutarHesapAlani(DataSet& Satirlar, const char* ad, const char* baslik);

} // namespace vx
