#pragma once
#include "core/dataset/dbdataset.h"
#include "fieldteams/freecondition.h"
#include "framework/reportform.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace vx {

class DataGrid;

// What the call centre's search was given.
struct CagriArama {
    FreeCondition kart[3]{{QStringLiteral("FIRMA"), QStringLiteral("İÇİNDE"), {}},
                          {QStringLiteral("SEHIR"), QStringLiteral("İÇİNDE"), {}},
                          {QStringLiteral("EMAIL"), QStringLiteral("İÇİNDE"), {}}};
    QString telefon, seriNo, adres1, adres2, ticketNo;
};

// The typed text as the search compares it: every blank removed, Turkish upper case.
QString cagriAramaMetni(const QString& text);

// The statements of a search, every typed value bound. With a ticket number only the ticket
// statement is set (the card list stays as it was).
struct CagriAramaSorgusu {
    QString sikayetSql, kartSql;
    Params params;
};
CagriAramaSorgusu cagriAramaSorgusu(Database& db, const CagriArama& a);
// The tickets of the cards found, by their codes bound (a long list by the card search again).
void cagriKartSikayetleri(CagriAramaSorgusu& s, const QStringList& kodlar);

// "Sorgu": the call centre's search over tickets and cards; a picked row gives the card's
// code and, for a ticket, its number.
class TfcallcenterAra : public ReportDialog {
    Q_OBJECT
public:
    explicit TfcallcenterAra(QWidget* parent = nullptr);
    ~TfcallcenterAra() override;

    QComboBox *cbAlan[3], *cbIsaret[3];
    QLineEdit *edDeger[3], *edTelefon, *edSeriNo, *edAdres1, *edAdres2, *edTicketNo;
    QToolButton *tbListe, *tbCikis;
    DataGrid *gridSikayet, *gridKart;
    std::unique_ptr<QueryDataSet> sikayet, kart;

    // The pick: the card's code and the ticket's number (blank for a card).
    bool Secildi = false;
    QString SecilenKodu, SecilenEvrakNo;

    void FormShow();
    CagriArama arama() const;
    void tbListeClick();
    void sikayetSec();
    void kartSec();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Shows the search modally; yes when a row was picked, with its code and ticket number.
bool callcenterAraAc(QString& Kodu, QString& EvrakNo);

} // namespace vx
