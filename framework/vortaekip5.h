#pragma once
// The column panel and the detail card of the tracking boards (shipment, quotation and
// field-team boards). They hold no business logic: the board sets their place, texts,
// colours and SQL and handles their grid's events; the panels move, resize, colour their
// header by focus, share the grid's width among its columns, start drags and count rows.
#include "core/dataset/dbdataset.h"
#include "framework/datagrid.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace vx {

// The mime type a drag between board grids carries: the dragged row's key as text.
inline constexpr const char* kEkipMimeType = "application/x-vortanix5-ekip";

// Which edges of a panel a point lies on (within `zone` pixels of each).
enum EkipKenar { kenarYok = 0, kenarSol = 1, kenarSag = 2, kenarUst = 4, kenarAlt = 8 };
int ekipKenari(const QPoint& p, const QSize& size, int zone);
// The cursor of the edges: the sizing arrows, the diagonals at the corners, else the arrow.
Qt::CursorShape ekipKenarImleci(int kenar);
// The geometry after dragging the given edges by `delta`, kept at the minimum size (the
// opposite edge stays put).
QRect ekipBoyutla(const QRect& start, int kenar, const QPoint& delta, const QSize& minimum);
// Each column's width from its weight (its title as a number, else its width) so that the
// columns fill `width` less 25 pixels; unchanged when the weights add up to nothing.
QList<int> ekipSutunGenislikleri(const QList<std::pair<QString, int>>& sutunlar, int width);

// What a panel does with the mouse on its frame and headers; shared by both kinds.
class EkipPaneli : public QFrame {
    Q_OBJECT
public:
    explicit EkipPaneli(QWidget* parent, int cursorZone);
    ~EkipPaneli() override;

    // The header colours (COLORREF): normal and while the panel holds the focus.
    static constexpr unsigned kBaslikRenk = 14653050;
    static constexpr unsigned kOdakRenk = 14898176;
    static constexpr int kBevel = 3;
    static constexpr int kBaslikYukseklik = 20;

    bool odakta() const { return m_odakta; }

protected:
    // No more focus notices: the children go after the panel's own members.
    void odakTakibiniBirak();
    // A header that moves the panel when dragged.
    QLabel* baslikYap(Qt::Alignment align);
    void baslikRenkle(bool odak);
    virtual void girdi() {}
    virtual void odakAl() {}
    virtual void cikti() {}
    QList<QLabel*> m_basliklar;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void odakDegisti(QWidget* eski, QWidget* yeni);
    int m_cursorZone;
    int m_kenar = kenarYok;
    bool m_tasiyor = false;
    QPoint m_basla;
    QRect m_ilkGeometri;
    bool m_odakta = false;
};

// One column of a board.
class TVortaEkip5 : public EkipPaneli {
    Q_OBJECT
public:
    explicit TVortaEkip5(QWidget* parent = nullptr);
    ~TVortaEkip5() override;

    QueryDataSet EkipQuery;
    DataGrid* EkipGrid = nullptr;

    QString EkipCaption() const;
    void setEkipCaption(const QString& s);
    // The district header, shown only while the text is not blank.
    QString EkipSemt() const;
    void setEkipSemt(const QString& s);
    unsigned EkipRenk() const { return m_renk; }
    void setEkipRenk(unsigned c);
    unsigned EkipBtnRenk = 16776957;
    double EkipNo() const { return m_no; }
    double EkipCompNo() const { return m_compNo; }
    // Set EkipIslah first: a state column's EkipNo is 0.
    void setEkipCompNo(double n);
    QString EkipDepoKodu, EkipDepoYer;
    QString EkipIslah;
    QString EkipTekn1() const { return m_tekn1; }
    QString EkipTekn2() const { return m_tekn2; }
    void setEkipTekn1(const QString& s);
    void setEkipTekn2(const QString& s);
    bool EkipIsAl = true;
    bool EkipIsVer = true;
    // The field whose value a drag carries; empty: the row number.
    QString EkipAnahtarAlan;

    // Forwarded from the grid. The drag events get the grid dropped on and the drag's
    // source (a grid of a board, or anything else); the drop gets the carried key too.
    std::function<void(QObject* Sender)> OnEkipGridDblClick;
    std::function<bool(QObject* Sender, QObject* Source)> OnEkipGridDragOver;
    std::function<void(QObject* Sender, QObject* Source, const QString& Key)> OnEkipGridDragDrop;
    void setOnEkipGridDrawColumnCell(RowColorHook hook);
    // A picture drawn centred in place of a cell's text, from the row and the column's field;
    // a null pixmap leaves the text.
    std::function<QPixmap(const RowValues& r, const QString& field)> EkipHucreResmi;
    // The sky blue of the focused grid marks the current cell only, not the whole current row.
    bool EkipHucreSecimi = false;
    // The colours the board gives a row, without the sky blue.
    std::optional<RowColors> satirBoyasi(const RowValues& r) const { return m_boya ? m_boya(r) : std::nullopt; }

    // Status bar: panel 0 the row count, panel 1 the technicians.
    QString durumMetni(int panel) const;
    // Fits the grid's columns into its width (the resize rule).
    void sutunlariSigdir();
    // Whether a press at `pos` of the grid's viewport and a move to `now` starts a drag.
    bool surukleBaslar(const QPoint& pos, const QPoint& now) const;
    // The panel a board grid belongs to.
    static TVortaEkip5* ofGrid(const QObject* grid);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void girdi() override;
    void odakAl() override;

private:
    RowColorHook m_boya;
    void teknisyenYaz();
    void kayitSayisi();
    QLabel* m_baslik;
    QLabel* m_semt;
    QLabel* m_durum0;
    QLabel* m_durum1;
    unsigned m_renk = 8404992;
    double m_no = 0, m_compNo = 0;
    QString m_tekn1, m_tekn2;
    QPoint m_basilan;
    bool m_basili = false;
};

// The detail card of a board: label lines over a record query and an optional list.
class TVortaEkipDetay5 : public EkipPaneli {
    Q_OBJECT
public:
    explicit TVortaEkipDetay5(QWidget* parent = nullptr);
    ~TVortaEkipDetay5() override;

    QueryDataSet EkipQuery;      // the record the labels show
    QueryDataSet EkipListQuery;  // the list under them
    DataGrid* EkipGrid = nullptr;
    double EkipCompNo = 0;

    QString EkipCaption() const;
    void setEkipCaption(const QString& s);
    unsigned EkipRenk() const { return m_renk; }
    void setEkipRenk(unsigned c);
    unsigned EkipYaziRenk() const { return m_yazi; }
    void setEkipYaziRenk(unsigned c);
    // On: the list docks at the bottom under the lowest label; off: it is parked outside.
    bool EkipMasDet() const { return m_masDet; }
    void setEkipMasDet(bool on);

    // A bold label and the field's value at `top` (nothing for a top of 0 or less).
    void SahaEkle(int top, const QString& field, const QString& caption);
    // The field values again from EkipQuery.
    void yenile();
    // The label and value texts, in order, as "caption value".
    QStringList satirlar() const;
    // Where the parked list lies: just under the header.
    int parkTop() const { return kBaslikYukseklik + kBevel + 3; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void odakAl() override;

private:
    void parket();
    void yerlestir();
    struct Satir {
        QLabel* etiket;
        QLabel* deger;
        QString alan;
    };
    QList<Satir> m_satirlar;
    QLabel* m_baslik;
    unsigned m_renk = 8404992, m_yazi = 16776957;
    bool m_masDet = false;
};

} // namespace vx
