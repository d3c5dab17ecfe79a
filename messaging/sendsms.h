#pragma once
#include "core/dataset/dataset.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QDateEdit;
class QTimeEdit;
class QToolButton;

namespace vx {

class DataGrid;
class SmsSaglayici;

// "SMS Gönder": one text to a list of mobile numbers through the gateway of SMSSERVERTIP.
class Tfsendsms : public QWidget {
    Q_OBJECT
public:
    explicit Tfsendsms(QWidget* parent = nullptr);
    ~Tfsendsms() override;

    DataSet tmpRecipient; // MUSKOD, RECIPIENTNAME, CEPTEL, KARTTIP
    DataGrid* DBGrid1;
    QPlainTextEdit* edtMsg;
    QPlainTextEdit* MemoYdk; // the template as loaded
    QLabel* Label5;          // the counter
    QLabel* Label8;          // the provider's identity
    QLineEdit *edtMsgCnt, *edtKredi, *Edit1, *edtGonderen2, *edtAktivite, *edtSablon;
    QRadioButton *rdbtnNow, *rdbtnIndTarife;
    QDateEdit* edtGDate;
    QTimeEdit* edtGTime;
    QPushButton *Button1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *sbSil, *sbKartEkle, *sbPersEkle;
    QToolButton *tbGonder, *ToolButton4;

    // Handed over by the opener.
    QWidget* Sahip = nullptr;
    QString KartTip;
    double TeklifNo = 0, PazPrjNo = 0, SipNo = 0;
    bool Hemen = false;
    QString SmsLogBilgi;

    // Asked at every step of a send run whether the user cancelled; the progress dialog's
    // cancel button by default.
    std::function<bool()> IptalEdildi;

    void MasterShow();
    void Edit1Change();
    void tbGonderClick();
    void edtMsgChange();
    void tmpRecipientAfterPost();
    void tmpRecipientAfterDelete();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void sbSilClick();
    void sbKartEkleClick();
    void sbPersEkleClick();
    void Button1Click();
    void edtSablonAfterDialog(const QString& Dosya);
    void edtSablonChange();
    void ToolButton4Click();

    QString hesap() const { return m_hesap; }
    QString kullanici() const { return m_kullanici; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Bekleyen {
        QString numara, muskod, karttip, metin;
    };
    bool krediSorgula();
    void hesapOku(const QString& where);
    void birlestir();
    void toplamYaz();
    void gonder(QList<Bekleyen>& bekleyen);
    bool saglayiciHatasi(bool gonderimKapat);
    bool saglayici() const { return m_tip == QLatin1String("POSTAGUVERCINI"); }
    std::unique_ptr<SmsSaglayici> m_saglayici;
    QString m_hesap, m_kullanici, m_sifre, m_tip, m_birlesimAlanlari = QStringLiteral("*");
    int m_parca = 1;
    QString m_aktDurum, m_irtKod;
    bool m_tumuKabul = true;
};

// The composer with its recipients; numbers are cleaned and repeated ones dropped.
Tfsendsms* sendsmsAc(const QStringList& Kodlar, const QStringList& Adlar, const QStringList& Numaralar,
                     const QString& KartTip, const QString& Aktivite, const QString& Mesaj, double TeklifNo,
                     double PazPrjNo, double SipNo, QWidget* Owner, bool Hemen);

} // namespace vx
