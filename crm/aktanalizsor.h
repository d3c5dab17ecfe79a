#pragma once
#include "core/dataset/dataset.h"
#include "quotations/teklifanalizsor.h"
#include "stock/stokanalizformu.h"

#include <QDate>

#include <memory>

namespace vx {

class TaComboEdit;
class TaDateEdit;

// The filters of the activity analysis: the account range when either code is given (a blank
// upper code "ZZZZZZZZZZZZZZZ"), each date when set, the to-date taking in its whole day.
struct AktAnalizIstegi {
    QString Kod1, Kod2;
    QDate Tarih1, Tarih2;
};

// GORUSNO, KODU, GORUSEN, AKTIVITE, HANGI_YOLLA and TAKIPKODU ("<state> - <description>") of
// the activities whose state is an "AKTISLAH" code.
StockReportSql aktAnalizSorgusu(const AktAnalizIstegi& r);
// The pivot's fields, captions, roles and places.
KupAlanlari aktAnalizAlanlari();

// "Aktivite Analizi Raporu": the filtered activities counted in the cube by channel and
// activity code.
class Tfaktanalizsor : public StockQueryForm {
    Q_OBJECT
public:
    explicit Tfaktanalizsor(QWidget* parent = nullptr);
    ~Tfaktanalizsor() override;

    TaComboEdit *edKod1, *edKod2;
    TaDateEdit *edTarih1, *edTarih2;

    AktAnalizIstegi istek() const;
    void MasterShow();
    void ToolButton3Click() override;
    DataSet* qAnaliz() const { return m_sorgu.get(); }

private:
    std::unique_ptr<DataSet> m_sorgu;
};

} // namespace vx
