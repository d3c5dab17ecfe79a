/*
 * Talks to a terminal over a serial port by sending one command line and waiting for one reply
 * line. The request methods go through iste, which needs the port that PDX_Remot_Set_Comm opened,
 * and turn the reply into 1 or 0. Received bytes collect in m_gelen between calls, so a reply may
 * arrive in pieces.
 */
#include "stock/pdlseri.h"

#include <QDeadlineTimer>
#include <QSerialPort>

#include <stdexcept>

namespace vx {

PdlSeriTerminal::PdlSeriTerminal() = default;

PdlSeriTerminal::~PdlSeriTerminal()
{
    if (m_port && m_port->isOpen()) m_port->close();
}

// Returns 1 or throws with the port's error text; it does not return 0. The text is copied before
// m_port is reset, because the port object owns it.
int PdlSeriTerminal::PDX_Remot_Set_Comm(const QString& Port, int Baud, int DataBits, int StopBits, int /*Flag*/)
{
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(Port);
    m_port->setBaudRate(Baud);
    m_port->setDataBits(DataBits == 5   ? QSerialPort::Data5
                        : DataBits == 6 ? QSerialPort::Data6
                        : DataBits == 7 ? QSerialPort::Data7
                                        : QSerialPort::Data8);
    m_port->setStopBits(StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QString hata = m_port->errorString();
        m_port.reset();
        throw std::runtime_error(hata.toStdString());
    }
    m_gelen.clear();
    return 1;
}

// One deadline covers both writing and reading. Bytes after the first LF stay in m_gelen: from
// "OK\r\nDA" the caller gets "OK" and "DA" waits for the next call.
bool PdlSeriTerminal::iste(const QByteArray& istek, QByteArray& cevap)
{
    if (!m_port || !m_port->isOpen()) return false;
    m_port->write(istek + "\r\n");
    const QDeadlineTimer son(ZamanAsimiMs);
    while (m_port->bytesToWrite() > 0 && !son.hasExpired()) m_port->waitForBytesWritten(int(son.remainingTime()));
    for (;;) {
        const qsizetype lf = m_gelen.indexOf('\n');
        if (lf >= 0) {
            cevap = m_gelen.left(lf);
            m_gelen.remove(0, lf + 1);
            if (cevap.endsWith('\r')) cevap.chop(1);
            return true;
        }
        if (son.hasExpired()) return false;
        if (m_port->bytesAvailable() == 0 && !m_port->waitForReadyRead(int(son.remainingTime()))) return false;
        m_gelen += m_port->readAll();
    }
}

// The buffer keeps the size its caller gave it and its last byte stays NUL. With 4 bytes, "ABCDE"
// becomes "ABC" and a NUL; an empty buffer is left empty.
void PdlSeriTerminal::doldur(QByteArray& buffer, const QByteArray& text)
{
    const qsizetype n = qMin<qsizetype>(text.size(), buffer.size() - 1);
    buffer.fill('\0');
    for (qsizetype i = 0; i < n; ++i) buffer[i] = text[i];
}

int PdlSeriTerminal::PDX_Remot_Online()
{
    QByteArray c;
    return iste("ONLINE", c) && c == "OK" ? 1 : 0;
}

int PdlSeriTerminal::PDX_Get_Data(const QString& Komut, QByteArray& Buffer)
{
    QByteArray c;
    if (!iste("GET " + Komut.toLatin1(), c) || !c.startsWith("DATA ")) return 0;
    doldur(Buffer, c.mid(5));
    return 1;
}

int PdlSeriTerminal::PDX_Upload(const QString& DosyaNo)
{
    QByteArray c;
    return iste("UPLOAD " + DosyaNo.toLatin1(), c) && c == "OK" ? 1 : 0;
}

int PdlSeriTerminal::PDX_Get_Field(QByteArray& Buffer)
{
    QByteArray c;
    if (!iste("FIELD", c) || !c.startsWith("FIELD ")) return 0;
    doldur(Buffer, c.mid(6));
    return 1;
}

int PdlSeriTerminal::PDX_Upload_Finish()
{
    QByteArray c;
    return iste("FINISH", c) && c == "OK" ? 1 : 0;
}

int PdlSeriTerminal::PDX_Upload_Deletedata(const QString& DosyaNo)
{
    QByteArray c;
    return iste("DELETE " + DosyaNo.toLatin1(), c) && c == "OK" ? 1 : 0;
}

// The port closes even when the terminal did not answer OK, so later requests fail at once in iste
// until PDX_Remot_Set_Comm runs again.
int PdlSeriTerminal::PDX_Remot_Offline()
{
    QByteArray c;
    const int r = iste("OFFLINE", c) && c == "OK" ? 1 : 0;
    if (m_port) m_port->close();
    return r;
}

} // namespace vx
