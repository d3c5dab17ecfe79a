#pragma once
#include "framework/xlsxdump.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTableWidget;
class QTableView;
class QToolButton;
class QTreeView;

namespace vx {

class Database;

// One module right of the loaded user, with its menu item.
struct YetkiModulSatiri {
    double ID = 0;
    double PARENT_ID = 0;
    QString MENU_ADI, KNO, MODUL, MENU_SIRA, PRGADI, YETKI;
};

// One sub-right of the loaded user; `kayitli` is the value the database holds.
struct YetkiAltSatiri {
    QString MODUL, YETKIKODU, ACIKLAMA, YETKI, kayitli;
    bool degisti() const { return YETKI != kayitli; }
};

// A user and the column of his marks in the matrix dump.
struct TRecUser {
    QString KNO;
    QString Kolon;
};

// The overviews of every user's rights: an indented list, and a matrix of users.
XlsxBook yetkiDokumu1(Database& db);
XlsxBook yetkiDokumu2(Database& db);

class AltYetkiModel;

// "Kullanıcı Yetki Tanımları": module rights and sub-rights of every user but "99".
class Tfyetkihak : public QDialog {
    Q_OBJECT
public:
    explicit Tfyetkihak(QWidget* parent = nullptr);
    ~Tfyetkihak() override;

    QTableWidget* DBGrid1;   // users
    QLabel* DBText1;         // KNO
    QLabel* DBText2;         // ADI
    QToolButton* tbKopyala;
    QToolButton* tbExcel1;
    QToolButton* tbExcel2;
    QToolButton* tbEvet;
    QToolButton* tbHayir;
    QToolButton* btnKaydet;
    QToolButton* btnVazgec;
    QToolButton* tbCikis;
    QTreeView* psDBTreeView1;
    QLabel* pnlBaslik;       // the selected node's text
    QTableView* DBGrid2;     // sub-rights of the selected module

    void FormShow();
    // Loads the selected user's rights; unsaved changes are dropped.
    void MenuDoldur();
    // Sets the selected node and every node below it to Value.
    void EkleCikar(const QString& Value);
    // Sets every module right and every sub-right of the user to Value.
    void yetkiver(const QString& Value);

    // Moves to the user on that row of the list, asking first about unsaved changes.
    void kullaniciSec(int row);
    // Flips the selected module (Enter or Space on the tree).
    void modulDegistir();
    // Flips the sub-right on that row of the sub-right grid when it is "E" or "H".
    void altYetkiDegistir(int row);
    // Selects a module by its code (the first node holding it); false when none does.
    bool modulSec(const QString& modul);

    // Writes the changes in one transaction; false when refused or failed.
    bool btnKaydetClick();
    void btnVazgecClick();
    void tbKopyalaClick();
    void tbExcel1Click();
    void tbExcel2Click();
    void reject() override;

    bool degisiklikVar() const { return m_degisti; }
    const QString& kullanici() const { return m_kno; }
    const std::vector<YetkiModulSatiri>& moduller() const { return m_moduller; }
    const std::vector<YetkiAltSatiri>& altYetkiler() const { return m_alt; }
    // The value of a module in the working copy; empty when the user has no row for it.
    QString modulYetki(const QString& modul) const;
    QString altYetki(const QString& modul, const QString& kod) const;
    // The sub-rights the grid shows, as "KODU=YETKI".
    QStringList gorunenAltYetkiler() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void kullanicilariOku();
    void agaciKur();
    void agaciBoya();
    void dugumSecildi();
    void altFiltre(const QString& modul, bool tumu);
    void durum(bool degisti);
    int seciliSatir() const;
    void ilkDugumuSec();
    QStandardItem* dugum(int satir) const;

    std::vector<YetkiModulSatiri> m_moduller;
    std::vector<YetkiAltSatiri> m_alt;
    std::vector<QStandardItem*> m_dugumler; // per working-copy row
    QStandardItemModel* m_agac;
    AltYetkiModel* m_altModel;
    QString m_kno;
    int m_kullaniciSatiri = -1;
    bool m_degisti = false;
    bool m_shown = false;
};

} // namespace vx
