#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace vx {

class Database;

// The conversion kinds of the quotation's documents.
enum TeklifGecisTuru { tgSiparis = 1, tgFatura = 21, tgIrsaliye = 22 };

// What a conversion did: the new document (0 when none) and whether the prospect account
// became a customer with it.
struct TeklifGecisSonucu {
    double BelgeNo = 0;
    bool AdayGecti = false;
    bool DonemDisi = false; // refused by the period check, its warning shown
};

// The quotation FisNo into an order, an invoice or a waybill, and the prospect account
// turned into a customer, in one transaction. The invoice and the waybill check the working
// date's period first (its warning, nothing written).
TeklifGecisSonucu teklifBelgeyeGec(TeklifGecisTuru Tur, double FisNo);

// A prospect (CKP "P") becomes a customer ("K"), RECGECTAR the working date when empty;
// in the caller's transaction. Yes when it was a prospect.
bool adayCariyeGec(Database& db, const QString& Kodu);

// The service slip of the quotation: the one there (ARZ.TEKREFNO) unless Yeni, else a new
// slip with one material line per main line of the quotation, in one transaction. Its AFIS.
double teklifServisFisi(double FisNo, bool Yeni);

// The distinct line locations of the quotation, ascending, a missing one as an empty text.
QStringList teklifKonumlari(double FisNo);

// "Konuma Göre Ayır": the quotation's line locations as a check list; "Ayır" opens a new
// quotation with the lines of the ticked ones.
class TfTeklifAyir : public QWidget {
    Q_OBJECT
public:
    explicit TfTeklifAyir(double FisNo, QWidget* parent = nullptr);

    double FisNo;
    QListWidget* chkKonumlar;
    QPushButton *btnTumunuSec, *btnSecimKaldir, *btnAyir, *btnVazgec;

    void FormShow();
    void btnTumunuSecClick();
    void btnSecimKaldirClick();
    void btnAyirClick();
    // The ticked locations, the empty item as an empty text.
    QStringList secilenler() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Opens the split dialog of the quotation as an MDI child that frees itself when closed.
TfTeklifAyir* TeklifAyirAc(double FisNo);

} // namespace vx
