#pragma once
#include "framework/dizaynkayit.h"

#include <QDialog>
#include <QHash>

class QMenu;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

class SecimCercevesi;

// "Form Dizaynı": the entry page of a screen design on a surface built by the screen
// builder, a selection frame over its items, a property list of their properties and the save
// of the whole screen into YITMLKD.
class Tfformdizayn : public QDialog {
    Q_OBJECT
public:
    explicit Tfformdizayn(QWidget* parent = nullptr);
    ~Tfformdizayn() override;

    QString EkranKodu; // set by the opener
    QString Tablo;     // XTABLE of the delivered form row

    QTreeWidget* cxVerticalGrid1; // the property list
    QSplitter* Splitter1;
    QWidget* pnlGiris;  // the strip over the surface
    QWidget* GirisPaneli; // the design surface
    SecimCercevesi* StretchHandle1;
    QToolButton *btnKaydet, *btnStandart, *btnEkle, *btnBaslik, *btnCikis;
    QMenu* pmEkle;
    QMenu* pmSil;

    // Opening: colours, the design (the firm's, else the delivered one) and the screen table.
    void FormShow();
    // Builds the design into the surface again; `standart` reads the delivered design only.
    void Yukle(bool standart);

    // The items on the surface, in their order there.
    QList<QWidget*> Elemanlar() const;
    static DizaynTuru ElemanTuru(const QWidget* w);
    static DizaynElemani ElemanOku(const QWidget* w);

    void Sec(QWidget* item, bool ekle);
    void SecimTemizle();
    void SonrakiSec(bool ileri);
    void SecimSil();
    QWidget* ElemanEkle(int tag); // the "Eleman Ekle" menu tags 1..12
    // The designer's keys: Tab, Shift+Tab, Esc, F4 and Delete.
    bool TusIsle(int key, Qt::KeyboardModifiers modifiers);

    // The property list.
    void OzellikleriYenile();
    bool SatirVar(const QString& row) const;   // a row of that name is shown
    QString SatirDegeri(const QString& row) const;
    // Writes a row's text and applies it to every selected item, as an edit of the row does.
    void SatirDegistir(const QString& row, const QString& text);
    void SatirButonClick(const QString& row);

    void btnKaydetClick();
    void btnStandartClick();
    void btnBaslikClick();

    // Width of the property list side, taken off the designer's width on save.
    int SolGenislik() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Hazirla(QWidget* w);
    void IpucuYenile();
    void SatirUygula(const QString& row, const QString& text);
    QWidget* ElemanAt(const QPoint& surfacePos) const;
    void EditorAyarla(const QString& row, const QString& text);

    QHash<QString, QWidget*> m_editors; // row name → value editor
    int m_solGenislik;
    bool m_yenileniyor = false;
    bool m_yuklendi = false;
};

// Opens the designer of a screen, modally; nothing without the sub-right YTK_EKRDIZAYN of
// M_YTK or for a blank code.
void formdizaynAc(const QString& EkranKodu);

} // namespace vx
