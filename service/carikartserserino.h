#pragma once
#include "core/dataset/dbdataset.h"
#include "service/carikartserliste.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QLineEdit;
class QToolButton;

namespace vx {

class SubList;

// The serial check: one system's header, every account with a system of its serial number and
// every slip of those systems.
class TfcarikartserSeriNo : public QWidget {
    Q_OBJECT
public:
    explicit TfcarikartserSeriNo(QWidget* parent = nullptr);
    ~TfcarikartserSeriNo() override;

    // Set by the open routine before MasterShow
    QString Kodu, SisNo;
    Database* Baglanti = nullptr;

    ArzSiralama Siralama;
    QueryDataSet teknikt;
    std::unique_ptr<SubList> kart, arz;
    QHash<QString, QLineEdit*> SistemAlanlari;
    QToolButton *btnSistemKarti, *btnCikis;

    void MasterShow();
    void kartDblClick();
    void btnSistemKartiClick();
    void arzDblClick();
    void arzTitleClick(const QString& fieldName);
    void btnCikisClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void arzAc();
    QString serino() const;
    Database& db() const { return *Baglanti; }
};

// Opens the serial check of a customer's system; none for a blank code.
TfcarikartserSeriNo* carikartserSeriNoAc(const QString& Kodu, const QString& SisNo);

} // namespace vx
