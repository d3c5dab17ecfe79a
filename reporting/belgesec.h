#pragma once
#include "core/seam.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QStandardItemModel;
class QTableView;
class QToolButton;
class QAction;

namespace vx {

class QueryDataSet;

// What the chooser knows of a calling form: its default template per kind (a parameter
// that holds a file name, or a file name itself when it has a dot) and the link field of
// its record in BELGE (empty: none). Later forms add their row with belgesecKaydet.
struct BelgeSecForm {
    QString sinif; // class name, e.g. "Tfteklif"
    QString doc, xls, fr3;
    QString bagAlan;
    bool listeYok = false; // the link registers, but the list stays closed (service slips)
};
void belgesecKaydet(const BelgeSecForm& form);
// The row of a class name; an empty row when the class has none.
BelgeSecForm belgesecForm(const QString& sinif);
// The class name the chooser reads of a form (without namespace), empty for none.
QString belgesecSinif(const QWidget* form);

// The 36 template names in their order (parameter values, one fixed name).
QStringList belgesecSablonlar();

// The file dialog of "Şablon Seç": start folder, filter; the chosen file, empty when cancelled.
Seam<QString(QWidget* Owner, const QString& Start, const QString& Filter)>& sablonSecSeam();

// "Belge Seçim": names the document a template output is about to write and picks its
// template. The caller sets the state, shows it with belgesecGoster, and after writing the
// file calls Kaydet, which registers a new document in BELGE.
class Tfbelgesec : public QDialog {
    Q_OBJECT
public:
    explicit Tfbelgesec(QWidget* parent = nullptr);
    ~Tfbelgesec() override;

    // State set by the caller.
    QString Uzanti = QStringLiteral("xlsx"); // "xlsx", "docx" or "fr3"
    QWidget* Sahip = nullptr;
    QString SahipSinif; // the calling form's class; taken from Sahip when empty
    bool TeklifMalzeme = false;
    QVariant BelgeNo;
    double ProjeNo = 0;
    QString PersonelKodu;

    QLineEdit* Edit1;
    QLabel* lblSablon;
    QToolButton *ToolButton3, *ToolButton4, *SpeedButton1;
    QTableView* DBGrid1;
    QStandardItemModel* gridModel;
    QMenu* PopupMenu1;
    QAction *DosyaSec1, *DosyayiAc1, *DosyaSil1;

    // Results after "Tamam".
    QString DosyaYolu;  // full path of the document; empty when the name was empty
    QString SablonYolu() const; // the template's full path (the label's hint)
    QStringList Sablonlar;
    QString Filtre;     // of the template dialog
    QueryDataSet* qbelge() const { return m_list.get(); }

    void FormShow();
    void ToolButton3Click();
    void ToolButton4Click();
    void SpeedButton1Click();
    void DosyaSec1Click();
    void DBGrid1DblClick();
    void DosyayiAc1Click();
    void DosyaSil1Click();
    void Edit1Enter() {}
    void Edit1Exit() {}

    // Registers the document named on "Tamam" once its file is written: a new document gets
    // its BELGE row, one chosen from the list none. False (after the message) on failure.
    bool Kaydet();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormKeyDown(QKeyEvent* e);
    void listeYukle();
    BelgeSecForm form() const;
    QString bagAlanlari() const;
    QVariantList bagDegerleri() const;
    bool listeSatiri();
    std::unique_ptr<QueryDataSet> m_list;
    QString m_ad;
    bool m_yeni = false;
    bool m_shown = false;
};

// The dialog while it is up (tests reach it through the dialog host).
extern Tfbelgesec* fbelgesec;

// Shows the chooser modally; yes on "Tamam" (its DosyaYolu may still be empty).
bool belgesecGoster(Tfbelgesec& dialog);

} // namespace vx
