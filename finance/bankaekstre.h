#pragma once
#include "core/raporyazdir.h"
#include "framework/reportform.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

class QKeyEvent;
class QToolButton;

namespace vx {

class Database;
class DataSet;
class TaComboEdit;
class TaDateEdit;

// What the statement is asked for; a blank code leaves its limit out.
struct BankaEkstreSorgu {
    QString BKodu{}, KoduIlk{}, KoduSon{};
    QDateTime Ilk{}, Son{};
};

// The statement's rows (TARIH, BKODU, BA, BADI, EVRAK, ACIKLAMA with the account's name,
// TUTAR, TUTARTL, DOVKOD, ISLEMTUR) with the kind's label XISLEM, the amount in BORC or
// ALACAK and the running balance BAKIYE from the carried one; and that carried balance.
struct BankaEkstresi {
    std::unique_ptr<DataSet> Satirlar;
    double Devir = 0;
    double SonBakiye = 0;
    QString DovKod, BKodu, BAdi;
};
BankaEkstresi bankaEkstresiHazirla(Database& db, const BankaEkstreSorgu& s);
// The print request of the statement: its rows and the values of the design's names.
RaporYazdirIstegi bankaEkstreIstegi(const BankaEkstresi& e, const QString& FirmaAdi);

// "Banka Hesap Ekstresi": the movements of a bank account in a date range, printed with the
// balance carried from before it.
class Tfbankaekstre : public ReportDialog {
    Q_OBJECT
public:
    explicit Tfbankaekstre(QWidget* parent = nullptr);
    ~Tfbankaekstre() override;
    TaComboEdit *edtKodu1, *edtKodu2, *edtBanka;
    TaDateEdit *edtTarih1, *edtTarih2;
    QToolButton *btnTamam, *btnCikis;

    void FormShow(const QString& BKodu);
    void btnTamamClick();
};

// Shows the statement dialog for a bank account, modally.
void bankasekstreAc(const QString& BKodu);

} // namespace vx
