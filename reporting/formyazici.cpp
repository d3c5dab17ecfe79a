/*
 * Holds a page as fixed-width rows of characters and delivers it in one of three ways: as a file
 * given to a print command, as bytes sent to a device, or as text drawn through a Qt printer. The
 * caller sets the page properties, fills rows with Yaz and then calls one output method;
 * SayfaTemizle readies the object for the next page. The file and device routes share the byte
 * stream of karakterAkisi, with its control codes and code page conversion. The Qt route draws the
 * rows themselves and uses the font and paper settings instead.
 */
#include "reporting/formyazici.h"

#include "core/installsettings.h"
#include "core/session.h"
#include "core/u4crypto.h"
#include "core/u4dosya.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace vx {

namespace {

// Only blanks at the end are cut; leading ones hold the text in its column. A row of blanks
// becomes empty.
QString rightTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    return s.left(n);
}

} // namespace

QByteArray cp1254To857(QByteArray bytes)
{
    // Built once, on first use: every byte first maps to itself, then the listed pairs override
    // their entries, so 221 becomes 152 while 65 stays 65.
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
        const unsigned char pairs[][2] = {{199, 128}, {208, 166}, {214, 153}, {220, 154}, {221, 152}, {222, 158},
                                          {231, 135}, {240, 167}, {246, 148}, {252, 129}, {253, 141}, {254, 159}};
        for (const auto& p : pairs) t[p[0]] = p[1];
        return t;
    }();
    // The cast matters where char is signed, since bytes from 128 up would otherwise give a
    // negative index.
    for (char& c : bytes) c = char(table[static_cast<unsigned char>(c)]);
    return bytes;
}

QByteArray yaziciBaytlari(const QString& text)
{
    return cp1254To857(toCp1254(text));
}

QString prnDosyasi()
{
    const QString folder = session().GenelKlasor.isEmpty() ? sharedFolder() : session().GenelKlasor;
    return QDir(folder).filePath(QStringLiteral("prn.txt"));
}

// The device must already exist, as the flags do not create it. O_NOCTTY keeps a terminal device
// from becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of programs
// started later.
LpDevicePort::LpDevicePort(const QString& device) : m_device(device)
{
    // Appending: a device that is a file keeps every page sent to it.
    m_fd = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) throw std::runtime_error(QStringLiteral("Yazıcı portu açılamadı: %1").arg(device).toStdString());
}

LpDevicePort::~LpDevicePort()
{
    if (m_fd >= 0) ::close(m_fd);
}

// The first ENOTTY or EINVAL turns status checks off for the life of the object, and later calls
// return true at once. Other ioctl errors count as not ready and are tried again on the next call.
bool LpDevicePort::ready()
{
    if (!m_hasStatus) return true;
    int status = 0;
    if (::ioctl(m_fd, LPGETSTATUS, &status) != 0) {
        // No lp driver behind the device: it has no status to wait for, now or later.
        m_hasStatus = !(errno == ENOTTY || errno == EINVAL);
        return !m_hasStatus;
    }
    return (status & LP_PSELECD) != 0;
}

void LpDevicePort::send(char byte)
{
    // A write interrupted by a signal is repeated; other failures raise.
    for (;;) {
        const ssize_t n = ::write(m_fd, &byte, 1);
        if (n == 1) return;
        if (n < 0 && errno == EINTR) continue;
        throw std::runtime_error(QStringLiteral("Yazıcı portuna yazılamadı: %1").arg(m_device).toStdString());
    }
}

TFormYazici::TFormYazici()
{
    SayfaTemizle();
}

void TFormYazici::SayfaTemizle()
{
    // Every row is kept at exactly kColumns characters, which Yaz relies on when it replaces text
    // by position.
    Satirlar.fill(QString(kColumns, u' '));
}

// SayfaBoyu must be set first: at its initial 0 every row is out of range.
void TFormYazici::Yaz(int Satir, int Sutun, const QString& Metin)
{
    if (Satir < 1 || Satir > SayfaBoyu || Sutun < 1 || Sutun > kColumns)
        throw std::runtime_error("Yazıcı için hatalı satır ve/veya sütun bilgisi girildi.");
    QString& row = Satirlar[Satir - 1];
    // The written area ends at column 130.
    const qsizetype fits = std::max(0, std::min<int>(int(Metin.size()), kColumns - 1 - Sutun));
    // From column 125 at most 6 characters fit, filling columns 125 to 130; from 131 or 132 none
    // do. Replacing as many characters as are inserted keeps the row's width.
    if (fits > 0) row.replace(Sutun - 1, fits, Metin.left(fits));
    // Keeps the whole text, including what was cut from the row.
    SonYazi = Metin;
}

void TFormYazici::SatirlariAl(QStringList& Liste, bool Kirp) const
{
    Liste.clear();
    // SayfaBoyu is a public field, so it is clamped before it is used to index the rows.
    const int rows = std::clamp(SayfaBoyu, 0, kRows);
    Liste.reserve(rows);
    for (int i = 0; i < rows; ++i) Liste << (Kirp ? rightTrimmed(Satirlar[i]) : Satirlar[i]);
}

QByteArray TFormYazici::karakterAkisi() const
{
    const int rows = std::clamp(SayfaBoyu, 0, kRows);
    QByteArray out;
    out.reserve(rows * 40);
    for (int i = 0; i < rows; ++i) {
        QByteArray line = yaziciBaytlari(rightTrimmed(Satirlar[i]));
        if (i == 0) {
            // The control codes are bytes of their own: neither cut as trailing blanks nor
            // taken for letters (a page length of 199 stays 199).
            if (line.size() < 7) line.append(7 - line.size(), ' ');
            // Positions 1, 5, 6 and 7 of the first row belong to the control codes, which replace
            // layout text there. ESC C followed by a byte sets the page length in lines; kRows is
            // 255, the largest value that byte can carry.
            line[0] = YaziBoyutu == QLatin1String("D") ? char(15) : char(18);
            line[4] = char(27);
            line[5] = 'C';
            line[6] = char(static_cast<unsigned char>(SayfaBoyu));
        }
        out += line;
        out += "\r\n";
    }
    return out;
}

void TFormYazici::DosyaIleYazdir()
{
    const QString name = prnDosyasi();
    QDir().mkpath(QFileInfo(name).absolutePath());
    // The name is fixed, so each page replaces the one before it.
    QFile::remove(name);
    QFile f(name);
    // Flushing here brings out write errors before the print command is started on the file.
    if (!f.open(QIODevice::WriteOnly) || f.write(karakterAkisi()) < 0 || !f.flush())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(name, f.errorString()).toStdString());
    f.close();

    // Quoted parts of the command stay together and the first part is the program. A command "lp
    // -o raw" with queue "Q" runs lp with -o, raw, -d, Q and the file name.
    QStringList args = QProcess::splitCommand(InstallSettings::printCommand());
    if (args.isEmpty()) throw std::runtime_error("Yazdırma komutu tanımlı değil.");
    const QString program = args.takeFirst();
    const QString queue = InstallSettings::printQueue().trimmed();
    if (!queue.isEmpty()) args << QStringLiteral("-d") << queue;
    args << name;
    if (!u4KomutCalistir(program, args, false))
        throw std::runtime_error(QStringLiteral("Döküm yazıcıya gönderilemedi (%1).").arg(program).toStdString());
}

// The port is asked before every byte, so a printer that drops out midway stops the page at that
// byte. Yes asks the port again and then continues with the same byte; any other answer calls
// Abort, with the earlier bytes already sent.
void TFormYazici::portaGonder(PrinterPort& Port, const QByteArray& bytes)
{
    for (const char b : bytes) {
        while (!Port.ready()) {
            if (u4Mesaj(QStringLiteral("Yazıcı hatası\r\nTekrar?"), QStringLiteral("Yazıcı hatası"), 1) != mrYes) Abort();
        }
        Port.send(b);
    }
}

void TFormYazici::PortaGonder(PrinterPort& Port, const QString& Metin)
{
    portaGonder(Port, yaziciBaytlari(Metin));
}

void TFormYazici::PortaYazdir(PrinterPort& Port)
{
    portaGonder(Port, karakterAkisi());
}

void TFormYazici::PortaYazdir()
{
    // The device is opened for this page alone and closed on leaving, also when sending raises.
    LpDevicePort port(InstallSettings::printerPort());
    PortaYazdir(port);
}

void TFormYazici::WindowsYazdir()
{
    // A printer "path" ending in .pdf is a file the page is printed into.
    if (YaziciAdi.trimmed().endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(YaziciAdi.trimmed());
        WindowsYazdir(pdf);
        return;
    }
    // A name the system does not know gives a null info, and the default printer is used.
    const QPrinterInfo named = QPrinterInfo::printerInfo(YaziciAdi);
    QPrinter printer(named.isNull() ? QPrinterInfo::defaultPrinter() : named, QPrinter::HighResolution);
    WindowsYazdir(printer);
}

void TFormYazici::WindowsYazdir(QPrinter& Printer)
{
    if (!KagitBoyutu.isEmpty()) {
        if (KagitBoyutu == QLatin1String("66")) Printer.setPageSize(QPageSize(QPageSize::Letter));
        else if (KagitBoyutu == QLatin1String("33"))
            Printer.setPageSize(QPageSize(QSizeF(8.5, 11), QPageSize::Inch, QStringLiteral("Letter Small")));
        else Printer.setPageSize(QPageSize(QPageSize::A4));
    }
    // Portrait is forced only when the layout names a paper size or a feed; otherwise the
    // printer's own orientation stays.
    if (!KagitBoyutu.isEmpty() || !KagitKaynagi.isEmpty()) Printer.setPageOrientation(QPageLayout::Portrait);
    if (!KagitKaynagi.isEmpty()) {
        const QPrinter::PaperSource source = KagitKaynagi == QLatin1String("S") ? QPrinter::Tractor : QPrinter::Manual;
        // A driver without that source keeps its own.
        if (Printer.outputFormat() == QPrinter::NativeFormat) Printer.setPaperSource(source);
    }
    QFont font(FontAdi.isEmpty() ? QStringLiteral("Courier New") : FontAdi);
    // If the named font is missing, the hint asks for a fixed-pitch substitute, which columns
    // lined up with blanks depend on.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(FontBoyutu > 0 ? FontBoyutu : 10);
    QPainter painter;
    if (!painter.begin(&Printer)) throw std::runtime_error("Yazıcıya yazdırılamadı.");
    painter.setFont(font);
    // Measured for the printer rather than the screen, so the line step is in the units the
    // painter draws in. SatirAraligi is added in those same units.
    const QFontMetrics fm(font, &Printer);
    const int step = fm.height() + SatirAraligi;
    int y = 0;
    const int rows = std::clamp(SayfaBoyu, 0, kRows);
    for (int i = 0; i < rows; ++i) {
        // Advances for blank rows too, so they keep their space on the paper. With a step of 105
        // the first row's top is at 105 and the second's at 210.
        y += step;
        const QString row = rightTrimmed(Satirlar[i]);
        // The row's top at y, as the text is placed from its top.
        if (!row.isEmpty()) painter.drawText(0, y + fm.ascent(), row);
    }
    painter.end();
}

} // namespace vx
