#pragma once
#include "crm/raporlistesi.h"

#include <QDate>

namespace vx {

class TaComboEdit;
class TaDateEdit;

// The filters of the activity report, each used only when given: the account range (a blank
// upper code "ZZZZZZZZZZZZZZZ"), the dates (the to-date taking in its whole day), the activity
// code, the channel, the person, the marketing state and the follow-up state.
struct AktRprIstegi {
    QString Kod1, Kod2;
    QDate Tarih1, Tarih2;
    QString Aktivite, HangiYolla, Gorusen, PazDurum, Islah;
};

// Every column of the activities with the account's name XFIRMA, newest first.
StockReportSql aktRprSorgusu(const AktRprIstegi& r);
// The text of the designed report's date memo: both dates in the short format joined by
// " - "; empty unless both are set.
QString aktRprTarihMetni(const QDate& Tarih1, const QDate& Tarih2);

// "Aktivite Rapor": the filtered activities listed, printed as a list or as the design
// "aktivite_listesi"; a double click opens the activity.
class TfAktRpr : public CrmRaporListesi {
    Q_OBJECT
public:
    explicit TfAktRpr(QWidget* parent = nullptr);

    TaComboEdit *edKod1, *edKod2, *edAktivite, *edIrtibat, *edGorusen, *edPazDurum, *edTakipKodu;
    TaDateEdit *edTarih1, *edTarih2;
    QToolButton* tbRapor2; // "Rapor": the design

    AktRprIstegi istek() const;
    void MasterShow();
    void tbRapor1Click() override;
    void tbRapor2Click();

protected:
    void SorguAc() override;
    void cxGrid1DblClick() override;
};

TfAktRpr* aktrprAc();

} // namespace vx
