#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/form1.h"
#include "framework/formregistry.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLineEdit;
class QToolButton;

namespace vx {

class DataGrid;
class Database;
class Tfkartoteks;

// List passwords: stored as a one-way hash of the trimmed text, blank for none.
QString kartoteksSifreOzeti(const QString& Sifre);
// Whether the typed text opens the list KUL: its hash against the stored one; a value stored
// earlier as the text itself is compared trimmed and, when it matches, stored hashed from now on.
bool kartoteksSifreDogru(Database& db, const QString& Kul, const QString& Yazilan);
// The list's stored password is not blank.
bool kartoteksSifreli(Database& db, const QString& Kul);

// "Kartoteks sifre": the list code and its password; Tamam grants access or warns.
class Tfkartosifre : public QDialog {
    Q_OBJECT
public:
    Tfkartosifre(const QString& Kul, QWidget* parent = nullptr);
    QString Kul;
    bool Erisim = false;
    QLineEdit *edtKul, *edtSifre;
    QToolButton *btnTamam, *btnVazgec;
    void btnTamamClick();
};
// The dialog while it is open (for tests), else none.
extern Tfkartosifre* fkartosifre;
// Asks the list's password; true when access is granted.
bool kartosifreAc(const QString& Kul);

// A child form of the list window: the window is disabled while it is open.
class KartoteksCocugu {
public:
    QPointer<Tfkartoteks> Liste;

protected:
    ~KartoteksCocugu() = default;
    void kapandi(QWidget* self);
};

// "Kartoteks": the cards of one list (KARTX under KUL).
class Tfkartomast : public TForm1, public KartoteksCocugu {
    Q_OBJECT
public:
    explicit Tfkartomast(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet KARTX;
    QString Kul;
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    bool FormClose() override;
};
Tfkartomast* kartomastAc(const QString& Kul, Tfkartoteks* Liste = nullptr);

// "Kartoteks Liste Tanımı": a list code and its password (KULL). The password edit is masked
// and never shows the stored hash; left untouched it keeps the stored password.
class Tfkartogir : public TForm1, public KartoteksCocugu {
    Q_OBJECT
public:
    explicit Tfkartogir(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();
    TableDataSet KULL;
    QLineEdit *edtKul, *edtSifre;
    bool KodKapali = false; // the code cannot change (an existing list)
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;
    void saveQuestions() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;
    void dSourceStateChange() override;
    bool FormClose() override;
    bool unsavedChanges() override;
    void adjustPolicy(RecordCyclePolicy& p) override;

private:
    void sifreGoster();
    bool m_sifreDegisti = false;
    bool m_kartlariSil = false;
    QString m_ozet; // the new password's hash, made before the save's transaction
};
// New-record mode, or one list by its bound condition with the list tab hidden; `Liste` is the
// list window refreshed when the form closes.
Tfkartogir* kartogirAc(const FormOptions& o, Tfkartoteks* Liste = nullptr);

// "Kartoteks Listesi": the list codes; a list opens after its password.
class Tfkartoteks : public QWidget {
    Q_OBJECT
public:
    explicit Tfkartoteks(QWidget* parent = nullptr);
    ~Tfkartoteks() override;

    QToolButton *btnYeni, *btnDuzelt, *btnCikis;
    DataGrid* cxGrid1;
    std::unique_ptr<QueryDataSet> qry;

    void FormShow();
    void ListeAc();
    void btnYeniClick();
    void btnDuzeltClick();
    // A child form opened from here; the window waits for it.
    void cocukAcildi(QWidget* cocuk);
    void cocukKapandi(QWidget* cocuk);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString currentKul() const;
};

} // namespace vx
