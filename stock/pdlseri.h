#pragma once
#include "stock/u4pdl.h"

#include <memory>

class QSerialPort;

namespace vx {

// The terminal on a serial port. The wire protocol is ours: ASCII lines ending in CR LF,
// one request of the program answered by one line of the terminal.
//
//   request        answer
//   ONLINE         OK | ERR
//   GET <cmd>      DATA <status text>        (the status text of PDX_Get_Data, at most 255 characters)
//   UPLOAD <n>     OK                        (file n is about to be sent)
//   FIELD          FIELD <text> | END        (the next field of the file; END: none left)
//   FINISH         OK                        (the sending ends)
//   DELETE <n>     OK                        (file n is erased)
//   OFFLINE        OK
//
// An answer that does not come within the time-out, or any other answer, is a failure (0).
class PdlSeriTerminal : public PdlTerminal {
public:
    PdlSeriTerminal();
    ~PdlSeriTerminal() override;

    int ZamanAsimiMs = 3000;

    int PDX_Remot_Set_Comm(const QString& Port, int Baud, int DataBits, int StopBits, int Flag) override;
    int PDX_Remot_Online() override;
    int PDX_Get_Data(const QString& Komut, QByteArray& Buffer) override;
    int PDX_Upload(const QString& DosyaNo) override;
    int PDX_Get_Field(QByteArray& Buffer) override;
    int PDX_Upload_Finish() override;
    int PDX_Upload_Deletedata(const QString& DosyaNo) override;
    int PDX_Remot_Offline() override;

private:
    // Sends the request and reads one answer line; false on a time-out or a closed port.
    bool iste(const QByteArray& istek, QByteArray& cevap);
    static void doldur(QByteArray& buffer, const QByteArray& text);
    std::unique_ptr<QSerialPort> m_port;
    QByteArray m_gelen;
};

} // namespace vx
