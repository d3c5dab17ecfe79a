#pragma once
// "Ekip Yetkileri": per user and field team, the rights to watch the team on the dispatch
// board, to take jobs from it and to give jobs to it (the lists of EKIPM), and a copy of one
// user's rights to another.
#include <QList>
#include <QString>
#include <QWidget>

class QTableWidget;
class QToolButton;
class QMenu;
class QAction;

namespace vx {

class TfEkipYetki : public QWidget {
    Q_OBJECT
public:
    explicit TfEkipYetki(QWidget* parent = nullptr);

    struct Satir {
        QString KNO;
        double EKIPNO = 0;
        QString EKIPADI, IZLE, ISAL, ISVER; // "E" granted, "H" refused
    };
    QList<Satir> Matris;   // one row per team (no card) and user (not "99")
    QStringList Kullanicilar; // in the user grid's order

    QTableWidget *gridKullanici, *gridYetki;
    QMenu* PopupMenu1;
    QAction *EkipIzle1, *IsAl1, *IsVer1;
    QToolButton *tbYetkiKopyala, *tbKaydet, *tbCikis;

    void yukle();
    // Shows the rows of the user on that row of the user grid.
    void kullaniciSec(int satir);
    QString seciliKullanici() const;
    // The rights grid's rows, as the matrix holds them.
    QList<Satir*> seciliSatirlar();
    void EkipIzle1Click();
    void IsAl1Click();
    void IsVer1Click();
    void KaydetClick();
    void YetkiKopyalaClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Satir* gecerliSatir();
    void yetkileriGoster();
    bool m_yuklendi = false;
};

void declareEkipYetki();

} // namespace vx
