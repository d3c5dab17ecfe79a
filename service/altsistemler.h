#pragma once
#include "core/dataset/dbdataset.h"
#include "core/u4liste.h"
#include "service/systemcardowner.h"

#include <QHash>
#include <QVector>
#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace vx {

class DataGrid;

// The systems of one customer as a two-level tree: the top-level systems in the upper grid and,
// in the grid below it, the sub-systems of the focused one (cards whose USTSISNO names it).
// From it a system card opens, a system or a sub-system is added, and a system is found by typing.
class Tfaltsistemler : public QWidget, public SystemCardOwner {
    Q_OBJECT
public:
    explicit Tfaltsistemler(QWidget* parent = nullptr);
    ~Tfaltsistemler() override;

    // Set by the open routine before MasterShow
    QString Kodu;
    Database* Baglanti = nullptr;

    // Top-level systems, all sub-systems of the customer, and the sub-systems of the focused
    // top-level row as the lower grid shows them.
    QueryDataSet qry, qAlt;
    DataSet qAltListe;
    // The sub-level's link: its fields against the top level's, ";"-separated.
    QString DetailKeyFieldNames, MasterKeyFieldNames;

    DataGrid *TmpGridDBBandedTableView1, *TmpGridDBBandedTableViewAlt;
    QLineEdit* aramatext;
    QComboBox *indfields, *indfields2; // captions; hidden twin with the field names
    QCheckBox* chkFindAll;
    QPushButton* btnSonrakiniBul;
    QToolButton *btnSistemEkle, *btnCikis;
    QMenu* ppUst;
    QAction* AltSistemEkle1;

    // Columns of the two levels.
    GridDef ustKolonlar, altKolonlar;

    // Both levels' columns from the layout; the search column lists after the upper level's.
    void kolonlariYap();
    void MasterShow();
    void indfieldsSelect();
    // Next: start after the focused row ("Sonrakini Bul", F3); else at it (typing).
    bool KayitAra(bool Next);
    void SistemEkle(bool AltSistem);
    void SistemKartiAc();

    void aramatextChange();
    void btnSonrakiniBulClick();
    void chkFindAllClick();
    void btnCikisClick();
    // The popup of the top level opens only while a top-level row is focused.
    bool ppUstAcilir() const;
    // A right click on a grid (the lower one when `altGrid`): its row focused, then the popup.
    void ppUstPopup(bool altGrid, const QPoint& pos);

    // The sub-system grid holds the focus of the tree.
    bool altOdakta() const { return m_altFocused; }
    void setAltOdakta(bool on);
    // The rows of qAlt under row `row` of qry (from 0), in qAlt's order.
    QVector<int> altSatirlari(int row) const;
    // Where row `altRow` of qAlt stands in the lower grid now; -1 when it is not shown.
    int altListeSatiri(int altRow) const;

    void systemCardClosed() override { indfieldsSelect(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    class Level;
    class SubLevel;
    void kolonuOneAl(GridDef& def, const QString& field);
    void baglantiKur();
    void altListeDoldur();
    QString masterKey(int row) const;
    Database& db() const { return *Baglanti; }

    QHash<QString, QVector<int>> m_altlar; // sub-system rows by the link's key
    bool m_altFocused = false;
    bool m_filling = false;
};

// Opens the systems picker of a customer: nothing for a blank code or one that is not in KART
// (the code check's question for a new account); warns when some sub-systems cannot be shown.
Tfaltsistemler* altsistemlerAc(const QString& Kodu);

// Sub-systems of the customer whose parent is missing or is itself a sub-system.
int altSistemHataliBaglanti(Database& db, const QString& kodu);
inline constexpr char16_t kHataliBaglantiMesaji[] = u"Hatalı sistem bağlantısı var. Bazı sistemler gözükmeyebilir.";
// The layout's select list ("*" when blank) with each key field of TEKNIKT that it does not
// name as a whole item put in front.
QString altSistemSahaListesi(Database& db, const QString& liste);
// The prefill of a new system card: the account's address, district, city, telephone and
// region, and the parent for a sub-system.
QString sistemEkleOnDegeri(Database& db, const QString& kodu, const QString& ustSisno, bool altSistem);

} // namespace vx
