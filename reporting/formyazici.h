#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class QPrinter;

namespace vx {

// Where the direct route sends its bytes: the parallel port, or another device.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Whether the printer is selected and can take a byte now.
    virtual bool ready() = 0;
    virtual void send(char byte) = 0;
};

// The parallel-port device of the installation settings. Its status comes from the lp
// driver (LPGETSTATUS, the "selected" bit); a device without that status (a USB printer
// class device, a file) counts as ready.
class LpDevicePort : public PrinterPort {
public:
    explicit LpDevicePort(const QString& device);
    ~LpDevicePort() override;
    LpDevicePort(const LpDevicePort&) = delete;
    LpDevicePort& operator=(const LpDevicePort&) = delete;
    bool ready() override;
    void send(char byte) override;

private:
    QString m_device;
    int m_fd = -1;
    bool m_hasStatus = true;
};

// A page of 255 lines of 132 characters, and the three ways of putting it on paper.
class TFormYazici {
public:
    static constexpr int kRows = 255;
    static constexpr int kColumns = 132;

    TFormYazici();

    QString SonYazi;
    QString YaziBoyutu; // "D" condensed, anything else normal
    int SayfaBoyu = 0;  // lines, 1..255
    int SatirAraligi = 0;
    QString YaziciAdi;
    QString FontAdi;
    int FontBoyutu = 0;
    QString KagitBoyutu;  // "66" Letter, "33" Letter Small, another A4; blank: the printer's
    QString KagitKaynagi; // "S" tractor, another manual feed; blank: the printer's
    std::array<QString, kRows> Satirlar; // row 1 is Satirlar[0]

    void SayfaTemizle();
    // Writes from the column on; characters that would reach column 131 are dropped.
    // Raises "Yazıcı için hatalı satır ve/veya sütun bilgisi girildi." outside the page.
    void Yaz(int Satir, int Sutun, const QString& Metin);
    // Rows 1..SayfaBoyu, trailing blanks cut when Kirp.
    void SatirlariAl(QStringList& Liste, bool Kirp) const;

    // The bytes the character routes send: condensed or normal print and the page length
    // in row 1, then each row without its trailing blanks in code page 857, CR LF after it.
    QByteArray karakterAkisi() const;

    // "prn.txt" in the shared local folder, then the installation's print command on it.
    // Raises when the file cannot be written or the command fails.
    void DosyaIleYazdir();
    // The bytes straight to the installation's port device, or to the port given.
    void PortaYazdir();
    void PortaYazdir(PrinterPort& Port);
    // The rows through the printer named YaziciAdi (else the default one; a name ending in
    // ".pdf" is a file to print into), or onto the printer given.
    void WindowsYazdir();
    void WindowsYazdir(QPrinter& Printer);
    // Sends a text to the port, its Turkish letters in code page 857.
    void PortaGonder(PrinterPort& Port, const QString& Metin);

private:
    void portaGonder(PrinterPort& Port, const QByteArray& bytes);
};

// Windows-1254 bytes to code page 857 for the twelve Turkish letters; other bytes stay.
QByteArray cp1254To857(QByteArray bytes);
// A text as the character routes send it: cp1254 first, then the letter table.
QByteArray yaziciBaytlari(const QString& text);
// The page file of the file route: "prn.txt" in the shared local folder.
QString prnDosyasi();

} // namespace vx
