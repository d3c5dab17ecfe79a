#pragma once
#include "core/dataset/dataset.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vx {

class DataGrid;
class FaxBackend;

// "Yeni Faks": one document, or one template merged per recipient, to a list of fax numbers
// through the back end of FAXSERVERTIP.
class Tfsendfax : public QWidget {
    Q_OBJECT
public:
    explicit Tfsendfax(QWidget* parent = nullptr);
    ~Tfsendfax() override;

    DataSet tmpRecipient; // MUSKOD, RECIPIENTNAME, FAXNUMBER, KARTTIP
    DataGrid* DBGrid1;
    QLineEdit *edtSendDoc, *edtCoverPageName, *edtCoverPageSubject, *edtCoverPageNote, *edtAktivite, *edtBelge, *edtSablon;
    QCheckBox* chkCoverPage;
    QGroupBox* GroupBox1;
    QRadioButton *rdbtnNow, *rdbtnIndTarife;
    QPushButton *SpeedButton1, *sbKartEkle; // "Satır iptal", "Müşteri Ekle"
    QToolButton *ToolButton1, *ToolButton2; // "Faks Gönder", "Çıkış"

    // Handed over by the opener.
    QWidget* Owner = nullptr;
    QString KartTip;
    double TeklifNo = 0, PazPrjNo = 0, SipNo = 0;

    void MasterShow();
    void ToolButton1Click();
    void ToolButton2Click();
    void chkCoverPageClick();
    void SpeedButton1Click();
    void sbKartEkleClick();
    void edtBelgeButtonClick();
    // A file chosen in the document, cover-page or template dialog.
    void edtSendDocAfterDialog(const QString& file);
    void edtCoverPageNameAfterDialog(const QString& file);
    void edtSablonAfterDialog(const QString& file);
    void edtSablonChange();
    void appendRecipient(const QString& kod, const QString& ad, const QString& numara, const QString& tip);

    // The dial string of a number by the dial parameters read at MasterShow.
    QString dialString(const QString& number) const;
    // The template merged for the current recipient into a free file of the mail temp folder.
    QString mergeTemplate();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_tip, m_bolge, m_sehirIci, m_sehirDisi;
    QString m_birlesimAlanlari = QStringLiteral("*");
    int m_geciciSayac = 0;
};

// The composer with its recipients, one per account code and blank numbers dropped.
Tfsendfax* sendfaxAc(const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                     const QString& KartTip, const QString& Belge, const QString& Aktivite, double TeklifNo,
                     double PazPrjNo, double SipNo, QWidget* Owner);

} // namespace vx
