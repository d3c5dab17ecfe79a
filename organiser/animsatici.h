#pragma once
#include "framework/kodtablosu.h"
#include "core/dataset/dbdataset.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QTextEdit;
class QToolButton;

namespace vx {

class BilgiGirisBar;

// "Uyarı": one reminder as a small window that stays on top, not modal; "Okundu" marks it
// read, "Çıkış" leaves it unread.
class Tfanimsatici_msg : public QWidget {
    Q_OBJECT
public:
    explicit Tfanimsatici_msg(QWidget* parent = nullptr);

    double RefNo = 0;
    BilgiGirisBar* ToolBar1;
    QToolButton *btnOkundu, *btnCikis;
    QTextEdit* Memo1;

    void btnOkunduClick();
};

// Creates the pop-up of a reminder text, `Offset` pixels right and down from the middle of
// the desktop.
Tfanimsatici_msg* animsatici_msgAc(const QString& Mesaj, int Offset, double RefNo);

// "Anımsatıcı": the user's reminders (UYARI) listed, read, written and deleted by hand.
class Tfanimsatici_m : public TfKodKarti {
    Q_OBJECT
public:
    explicit Tfanimsatici_m(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet uyari;

    // Set by the open routine before MasterShow
    QPointer<QWidget> Sahip;
    double RefNo = 0;   // the reminder to show alone; 0 for none
    double SkRefNo = 0; // the complaint of a new reminder; 0 for none
    QString VarsayilanAciklama, VarsayilanGrup;
    QDateTime VarsayilanTarih;

    void MasterShow() override;

protected:
    void qryAfterOpen() override;
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void dSetBeforeDelete() override;
    bool FormClose() override;

private:
    void set(const char* field, const QVariant& v);
    QString text(const char* field) const;
};

// The entry card: new record, default text, calling form, complaint number, default group,
// default date, the one reminder to show.
Tfanimsatici_m* animsatici_2Ac(bool YeniKayit, const QString& Aciklama, QWidget* Sahip, double SkRefNo,
                               const QString& Grup, const QDateTime& Tarih, double RefNo);

// The entry card in the form registry (menu "3008"): `no` the one reminder to show, `owner` the
// caller; in `ek` "Aciklama" the default text, "SikayetNo" the complaint, "Grup" the default group
// and "Tarih" the default date (the session date when none).
void declareAnimsatici();

} // namespace vx
