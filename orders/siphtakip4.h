#pragma once
#include "orders/siphliste.h"

#include <memory>

namespace vx {

class QueryDataSet;

// "Karşı Siparişler": the order lines made to answer one line (KSIPHNO).
class Tfsiphtakip4 : public SiphListeFormu {
    Q_OBJECT
public:
    explicit Tfsiphtakip4(QWidget* parent = nullptr);
    ~Tfsiphtakip4() override;

    double SipHNo = 0;
    QAction *SipariBilgileri1, *CariKart2, *StokKart1;

    void mastershow();
    void SipariBilgileri1Click();

private:
    std::unique_ptr<QueryDataSet> m_liste;
};

// Opens the counter orders of the line (its SIPHNO as text).
Tfsiphtakip4* siphtakip4Ac(const QString& SipHNo);

} // namespace vx
