#pragma once
#include "organiser/kysbelge.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace vx {

// "Kalite Döküman Takibi": how many kind "H" documents the user may see stand in each state
// group, one tile per group with a "Göster" button that opens the document list.
class Tfkalite_dokumantakibi : public QWidget, public KysPanoSahibi {
    Q_OBJECT
public:
    explicit Tfkalite_dokumantakibi(QWidget* parent = nullptr);

    struct Kutu {
        QString tur, baslik;
        bool kirmizi = true;
        QLabel* adet = nullptr;
        QPushButton* goster = nullptr;
    };
    QList<Kutu> kutular;
    QToolButton *btnDokumanEkle, *btnYenile, *btnCikis;
    QFrame* pnlKutular;

    void MasterShow();
    void EkranYenile() override;
    void ServisAdetAl(const QString& tur, QLabel* etiket, bool kirmizi);
    void btnDokumanEkleClick();
    // The tile's count label of a list kind (the first when two tiles share it).
    QLabel* adetEtiketi(const QString& tur) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void etiketYaz(QLabel* etiket, int adet, bool kirmizi);
};

Tfkalite_dokumantakibi* kalite_dokumantakibiAc();

} // namespace vx
