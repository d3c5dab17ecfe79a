#pragma once
#include "stock/stokagacislem.h"

#include <QWidget>

class QAction;
class QMenu;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace vx {

// "Ürün Ağacı": the firm's tree of headings and devices. The whole table is edited in
// memory and saved as a whole; from the first change until the save or the close the form
// holds the table's lock, so another user may look but not change.
class Tfstokagac : public QWidget {
    Q_OBJECT
public:
    explicit Tfstokagac(QWidget* parent = nullptr);
    ~Tfstokagac() override;

    ProductTree Temp; // the working copy
    QTreeView* cxStokAgac;
    QStandardItemModel* model;
    QToolButton* Button_OK;
    QToolButton* Button_Cancel;
    QMenu* ppMenu;
    QAction *AnaGrupEkle1, *AltGrupEkle1, *AltStokEkle1, *Kopyalanan1, *YukariTasi1, *AsagiTasi1, *BaslikDegistir1,
        *Sil1;

    void AgacYukle();
    void DugumEkle(const QString& Tur, qint64 UstRefNo);
    void DugumKaydiEkle(qint64 UrefNo, qint64 UstRefNo, const QString& StokKod, const QString& Aciklama);
    void SiraDegistir(const QString& Yon);

    void AnaGrupEkle1Click();
    void AltGrupEkle1Click();
    void AltStokEkle1Click();
    void Kopyalanan1Click();
    void YukariTasi1Click();
    void AsagiTasi1Click();
    void BaslikDegistir1Click();
    void Sil1Click();
    void Button_OKClick();
    void Button_CancelClick();
    // The items shown for a right click on a node or beside the nodes.
    void ppMenuPopup(bool onNode);
    bool cxStokAgacKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void cxStokAgacDblClick();

    // The node the cursor is on; 0 for none.
    qint64 currentRefNo() const;
    void setCurrentRefNo(qint64 urefno);
    bool holdsLock() const { return m_locked; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Detaches the view, rebuilds it from the working copy and attaches it again.
    void rebuild(qint64 current);
    // The table's lock before a change: a silent abort when another user holds it.
    void kilitle();
    void kilitBirak();
    void fitColumns();
    bool m_locked = false;
    bool m_loaded = false;
};

void declareStokagac();

} // namespace vx
