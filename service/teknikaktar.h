#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace vx {

class TaComboEdit;

// One row of the sub-system table: the old number and the new one (blank: left behind).
struct AltSistem {
    QString SISNO;
    QString NEWSISNO;
};

// What the full transfer dialog holds: the main pair and its sub-systems.
struct SistemAktarimi {
    QString EskiKodu, EskiSisNo, YeniKodu, YeniSisNo;
    QList<AltSistem> AltSistemler;
};

// The checks of one pair of the transfer `a`; nothing is checked with a blank new number.
// A failed check has shown its message and answers no.
bool teknikaktarKontrol(const SistemAktarimi& a, const QString& EskiKodu, const QString& EskiSisNo,
                        const QString& YeniKodu, const QString& YeniSisNo);

// Moves one system card to the new key with the records that point at it, inside the caller's
// transaction; with a blank new number only detaches the card from its parent. The open-contract
// warning, when there is one, is added to `Uyarilar` for the caller to show after its commit.
void teknikaktarAktar(const QString& EskiKodu, const QString& EskiSisNo, const QString& YeniKodu,
                      const QString& YeniSisNo, const QString& YeniUstSisNo, QStringList& Uyarilar);

// The full dialog's "Aktar": the entries, the customers, every pair's checks, the question,
// then the main system and each sub-system in one transaction. Yes when it was carried out.
bool sistemKartAktar(const SistemAktarimi& a);

// The short dialog's "Aktar": system `SisNo` of `EskiKodu` (blank: the one customer holding the
// number) to `YeniKodu` under the same number. Yes when it was carried out.
bool sistemKartTasi(const QString& EskiKodu, const QString& SisNo, const QString& YeniKodu);

// "Sistem Kart Aktarım": a system with its sub-systems to another customer or number.
class Tfteknikaktar : public QDialog {
    Q_OBJECT
public:
    explicit Tfteknikaktar(QWidget* parent = nullptr);

    QToolBar* ToolBar1;
    QToolButton* btnAktar; // "     &Aktar     "
    QToolButton* btnCikis; // "Çı&kış"
    TaComboEdit* e_eskikod;
    TaComboEdit* e_eskisis;
    TaComboEdit* e_yenikod;
    TaComboEdit* e_yenisis;
    QLineEdit* e_yetser; // "Yetkili Servis", hidden
    QLabel* l_yetser;
    QTableWidget* DBGrid1; // "Eski Sistem No", "Yeni Sistem No"

    void FormShow();
    void e_eskisisButtonClick();
    void e_yenisisButtonClick();
    void e_eskisisChange();
    bool btnAktarClick();
    // The dialog's entries with the sub-system table as it stands.
    SistemAktarimi aktarim() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_shown = false;
};

// "Sistem Kart Aktarımı": one system, found by its number, to another customer.
class Tfteknikaktar2 : public QDialog {
    Q_OBJECT
public:
    explicit Tfteknikaktar2(QWidget* parent = nullptr);

    TaComboEdit* e_eskisis;
    QLabel* l_musteri;
    TaComboEdit* e_yenikod;
    QLineEdit* e_eskikod; // hidden: the customer of the chosen number
    QLineEdit* e_yenisis; // hidden: the same number
    QPushButton* btnAktar;
    QPushButton* btnCikis;

    void FormShow();
    void e_eskisisButtonClick();
    bool btnAktarClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};

// Registers both dialogs by class name.
void declareTeknikaktar();

} // namespace vx
