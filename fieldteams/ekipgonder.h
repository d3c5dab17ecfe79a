#pragma once
// "Ekiplere İş Dağıtımı": open jobs handed from one team to another by cut and paste, with
// the number of open jobs of every team of a screen set. Serves both boards.
#include <QString>
#include <QWidget>

class QTableWidget;
class QMenu;
class QAction;
class QToolButton;

namespace vx {

// The names a board hands the distribution form.
struct IsDagitimTablolari {
    QString ekranTablo, ekipTablo, isTablo, isAnahtar, kisi1, kisi2;
    QString yeniKodu, bitisKodu, bekleyenKodu; // the parameters of the three board states
    QString isIndeksi; // the jobs' index that leads with ISLAH: the open jobs are read through it
    static IsDagitimTablolari servis();
    static IsDagitimTablolari aktivite();
};

// What the distribution form needs of its caller.
class IsDagitimPanosu {
public:
    virtual ~IsDagitimPanosu() = default;
    virtual IsDagitimTablolari dagitimTablolari() const = 0;
    // Refreshes the board's columns whose team number is this one.
    virtual void EkipYenile(double EkipNo) = 0;
    // The appointment button's text ("< Tamamı >", a date, or empty).
    virtual QString randevuMetni() const = 0;
    virtual QWidget* panoFormu() = 0;
};

class Tfekipgonder : public QWidget {
    Q_OBJECT
public:
    explicit Tfekipgonder(QWidget* parent = nullptr);
    ~Tfekipgonder() override;

    void kur(IsDagitimPanosu* Cagiran, double IsNo, double KaynakEkip);

    QTableWidget *gridEkran, *gridEkip, *gridIs;
    QMenu* PopupMenu1;
    QAction *Kes1, *Yapistir1;
    QToolButton *tbCikis, *tbTamam;

    IsDagitimPanosu* Cagiran = nullptr;
    double KesilenIs = 0;   // 0: nothing cut
    double KaynakEkip = 0;

    void ekranSecildi();
    void ekipSecildi();
    void Kes1Click();
    void Yapistir1Click();
    void PopupMenu1Popup();
    // The current team's number; 0 without one.
    double seciliEkip() const;

private:
    void ekranlariAc();
    void ekipleriAc();
    void isleriAc();
    IsDagitimTablolari m_t;
    QString m_k[3];
};

// Creates the form for the board with the job already cut from its source team.
Tfekipgonder* ekipgonderAc(IsDagitimPanosu* Cagiran, double IsNo, double KaynakEkip);

} // namespace vx
