#pragma once
#include <QString>

namespace vx {

class Database;
class DataSet;

// The rules of the users form that do not need its window.

// The fixed condition of the user list: a user other than "99" sees only his own row.
QString kullanSabitFiltre(Database& db, const QString& kullanici);
// The longest password the box takes: half the width of SIFRE, rounded down.
int kullanSifreBoyu(int sifreGenisligi);
// Before a user row is saved: a blank code gives "Eksik bilgi girdiniz", a code with a
// blank inside "Boşluk kullanmayınız", and a new user without a password "Eksik bilgi
// girdiniz"; each stops the save.
void kullanKaydetKontrol(DataSet& kullan, const QString& yeniSifre);
// In the write: a typed password is stored as its hash; an empty box keeps an existing
// user's password and is refused ("Eksik bilgi girdiniz") for a new one.
void kullanSifreYaz(DataSet& kullan, const QString& yeniSifre);
// Mail-account passwords stay recoverable: deciphered for editing, enciphered to store.
QString mailSifreCoz(const QString& saklanan);
QString mailSifreSifrele(const QString& acik);
// Before a user row is deleted, in the delete's transaction: "99" stops silently; for any
// other user his module rights, sub-rights, authority codes and cash boxes go. His mail
// accounts stay.
void kullanSilmeOncesi(Database& db, const QString& kno);
// After a new user is saved: every module right "E", his sub-rights anew.
void kullanYeniSonrasi(const QString& kno);
// The administrator's code: he maintains every user and every side row.
bool kullanYonetici(const QString& kullanici);

} // namespace vx

#include "core/dataset/dbdataset.h"
#include "framework/form1.h"

class QLineEdit;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;

// "Kullanıcı Tanımları": the users card with, below it, the user's authority codes, cash
// boxes and mail accounts. One other than "99" sees and edits only his own row.
class Tfkullan : public TForm1 {
    Q_OBJECT
public:
    explicit Tfkullan(QWidget* parent = nullptr);
    ~Tfkullan() override;

    TableDataSet kullan;
    QueryDataSet kullanh, kullanhk, qMailAccount;
    // The new-password box: never filled from the row.
    QLineEdit* edtPassword = nullptr;
    QTabWidget* PageControl2;
    QWidget *tsYetki, *tsKasa, *tsMail;
    DataGrid *DBGrid3, *DBGrid4, *DBGrid2;
    QToolButton *sbYetkiYeni, *sbYetkiAc, *sbKasaYeni, *sbYeni, *sbAc;

    void MasterShow() override;
    void KayitOku() override;
    void TabSheet1Show() override;
    void btniptalClick() override;
    void btnpostClick() override;
    void Detay_Refresh();
    void MailHesaplariYenile();

    void sbYetkiYeniClick();
    void sbYetkiAcClick();
    void sbKasaYeniClick();
    void DBGrid4DblClick();
    void sbYeniClick();
    void sbAcClick();

protected:
    void saveQuestions() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetAfterCancel() override;
    void dSetBeforeDelete() override;
    void dSetNewRecord() override;
    void dSourceStateChange() override;
    bool FormClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildSideGrids();
    void placeSideGrids();
    void ensureRoom();
    // The administrator works on the side rows of a saved user.
    bool sideRowsEditable() const;
    QString currentKno() const;
    // "KNO=... AND <field>=..." for the current row of a side grid; empty without one.
    QString sideRowFilter(DataSet& rows, const QString& field) const;
    bool m_yeni = false;
    bool m_sized = false;
};

Tfkullan* kullanAc();

} // namespace vx
