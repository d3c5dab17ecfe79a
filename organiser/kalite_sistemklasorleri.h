#pragma once
#include "organiser/kysonay.h"

#include <QWidget>

class QAction;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

// "Kalite Sistem Klasörleri": the folder tree of the quality documents, edited in memory and
// written back on "Kaydet".
class Tfkalite_sistemklasorleri : public QWidget {
    Q_OBJECT
public:
    explicit Tfkalite_sistemklasorleri(QWidget* parent = nullptr);

    QTreeWidget* cxDBTreeList1;
    QToolButton *btnKaydet, *btnCikis;
    QMenu* pmMenu;
    QAction *KlasorEkle1, *AltKlasorEkle1, *YukariTasi1, *AsagiTasi1, *Sil1;
    QList<KysDizin> Dizinler; // the tree in memory
    bool Kaydedildi = false;

    void FormShow();
    void AgacYukle(); // the folders from the database
    void KlasorEkle(bool alt);
    void SilClick();
    void Tasi(int yon); // -1 up, +1 down
    void KaydetClick();
    double currentId() const;
    void menuHazirla(bool klasorUstunde);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void agaciCiz(double seciliId);
    QList<KysDizin> m_yuklenen;
};

} // namespace vx
