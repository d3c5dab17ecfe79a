#pragma once
#include <QDialog>

class QLabel;
class QToolButton;

namespace vx {

class TaCalcEdit;
class Turetimhar;

// "Kur Güncelle": today's selling rate of each session currency, written into the lines of
// that currency of the document that opened it.
class Tfuretimhar_kur : public QDialog {
    Q_OBJECT
public:
    explicit Tfuretimhar_kur(Turetimhar& belge, QWidget* parent = nullptr);

    QLabel* lblDoviz[4];
    TaCalcEdit* edKur[4];
    QToolButton *btnUygula, *btnCikis;

    void MasterShow();
    void btnUygulaClick();

private:
    Turetimhar& m_belge;
};

// Shows the dialog modally on the document and frees it when it closes.
void furetimhar_kurAc(Turetimhar& belge);

// The dialog while it is shown (tests answer it through the dialog host).
extern Tfuretimhar_kur* furetimhar_kur;

} // namespace vx
