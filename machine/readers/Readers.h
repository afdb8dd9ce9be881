// The handlers of the counter families, one file per family in this folder.
// Each reader keeps its own TReaderLine for the program's lifetime.
#pragma once

#include <string_view>

// Acurite readout and Korvel box: request "O", reply lines with X, Y, Z
// fields and an optional point marker T.
void AcuriteRequest();
void AcuriteRead();
void AcuriteReadStatic();

// Every family's state that lives for the program's lifetime (turn counters,
// record line counts, reading counts, pedal states) back to its start values
// (tests; the line of each reader is reset by ResetAllReaderLines).
void ReadersResetState();

// ---- Korvel box read with its counters mapped to machine axes (29, 30, 31)
void KorvelBoxRequest();
void KorvelXYRead();
void KorvelYZRead();
void KorvelXZRead();

// ---- Mitutoyo MUX-10 multiplexer (1, 2, 3): one channel per request "n\r",
// replies "nA<value>", "nB<value>" (a point on the last channel), "nD...",
// or "9<code>" (error).
// 1 for an A reply, 2 for a B reply (channel and value set), else 0; an
// error reply gives its code as the channel.
int MuxParseReply(std::string_view text, int &channel, double &value);
bool MuxConnect123(int axis);
bool MuxConnect12(int axis);
bool MuxConnect34(int axis);
void MuxRequest123();
void MuxRequest12();
void MuxRequest34();
void MuxRead123();
void MuxRead12();
void MuxRead34();

// ---- Mitutoyo KS and MF counters (19, 20, 21, 22, 68, 69): request
// "A\r\n", a reply line ended by LF with X, Y, Z fields.
void MitutoyoKSRequest();
void MitutoyoKSReadMove();
void MitutoyoKSReadStatic();
void MitutoyoMFReadMove();
void MitutoyoMFReadStatic();
void MitutoyoMF3DReadMove();
void MitutoyoMF3DReadStatic();

// ---- QD 3000 (25, 56..60, 62..65): request 'R', a 17-byte frame of packed
// BCD counts with signs, off bits and a unit flag.
// The two hexadecimal digits of b read as a decimal number (0x42: 42).
int BcdByteValue(unsigned char b);
// True when both digits of b are 0..9.
bool BcdByteValid(unsigned char b);
// Scale classes of a count.
enum tagQDScale { qdA, qdB, qdC, qdD };
// Length of one count in the frame's unit; reports the unit through
// LengthUnitHook.
double QD3000UnitFactor(unsigned char status, int scaleClass);
void QD3000Request();
void QD3000ReadMove();
void QD3000ReadXZ();
void QD3000ReadXZ05u();
void QD3000ReadXZ01u();
void QD3000Read05u();
void QD3000Read01u();
void QD3000ReadStatic();
void QD3000ReadStatic05u();
void QD3000Read02u();
void QD3000ReadStatic02u();

// ---- Nikon SC112, SC113, SC212, SC213 (6, 16, 33, 34, 35, 36, 61)
void NikonQueryXY();
void NikonSendXY();
void NikonQueryXYZ();
void NikonSendXYZ();
bool NikonConnectQuery(int axis);
bool NikonConnectQuery3(int axis);
bool NikonConnectSend(int axis);
bool NikonConnectSend3(int axis);
void NikonReadCommaMove();
void NikonReadCommaStatic();
void NikonReadComma3Move();
void NikonReadComma3Static();
void NikonReadLetterMove();
void NikonReadLetterStatic();

// ---- Micro Vu Q16 (24, 40, 41): request 'q'; PRINT lines with X=, Y=, Z=
// fields, XMIT records of an '@' line, one more line and X, Y, Z lines.
void MicroVuRequest();
void MicroVuReadPrintStatic();
void MicroVuReadPrintMove();
void MicroVuReadXmit();
// Lines since the last '@' line of an XMIT record.
extern int MicroVuXmitLine;

// ---- Colon-line counters (9, 12, 15): an X line, then a Y line that
// completes the reading.
void MicrotecnicaRead();
void Deltronic612Read();
void MPC5Read();

// ---- Letter-field counters: Topcon (4, 38), A&C Precision (23)
void TopconRead();
void ACPrecisionRead();

// ---- Fiber Computer (45): DC1, an optional point marker 0xCC, two 7-column
// values.
void FiberRequest();
void FiberRead();

// ---- QC2000 family (13, 14, 17, 18, 37, 43, 44, 70, 71): request
// "PRINT\r"; axis lines (one axis per line) or field lines.
void QC2000Request();
void QC2000ReadStatic();
void QC2000ReadMove();
void QC2000NikonReadStatic();
void QC2000NikonReadMove();
void QCIIRead();
void QC2000NewXYReadStatic();
void QC2000NewXYReadMove();
void QC2000New3DReadStatic();
void QC2000New3DReadMove();
// The value of an axis line in the unit-letter form ("X -12.3450mm"): the
// text behind the letter cut at its first 'm', then at its first 'i'; a '-'
// in what remains makes the number negative. False when no number is left.
bool AxisLineUnitValue(std::string_view valueText, float &value);
// The separator form ("X= -12.3450|..."): the number between '=' and '|';
// a '-' anywhere behind the letter makes it negative. False without '=' or
// without a number.
bool AxisLineSeparatorValue(std::string_view valueText, float &value);
// One axis line: an X line (axis 0) or, without an 'X', a Y line (axis 1);
// -1 when the line holds neither. valueText is what follows the letter.
int AxisLineAxis(std::string_view line, std::string_view &valueText);

// ---- RV 7000 (7, 8, 26, 27): request "P", axis lines in the unit-letter
// form.
void RV7000Request();
void RV7000ReadStatic();
void RV7000ReadMove();
void NewRV7000ReadStatic();
void NewRV7000ReadMove();

// ---- HEIDENHAIN (32, 39): request STX, lines with X=, Y=, Z= fields and
// 'R' marks.
void HeidenhainRequest();
void HeidenhainReadStatic();
void HeidenhainReadMove();

// ---- Olympus (28, 66): request "READ X,Y\r\n" / "READ X,Y,Z\r\n", values
// separated by commas.
void OlympusRequestXY();
void OlympusRequestXYZ();
void OlympusRead();
void Olympus3DRead();

// ---- Fagor and Easson displays (42, 46, 48, 49, 50, 52..55): values behind
// their axis letters, sent by the display on its own.
void FagurRead();
void FagorXYRead();
void FagorYZRead();
void FagorXZRead();
void Easson2AxisRead();
void Easson3AxisRead();
void EassonXYRead();
void EassonYZRead();
void EassonXZRead();

// ---- VAQ120001 three-channel counter card at 0x300 (47, 67)
extern int IOCounterCardBase;
extern int IOCounterCardCounts[3];
void IOCounterCardInit();
void IOCounterCardReadCounts();
void IOCounterCardReset();
bool VAQCardConnect(int axis);
void VAQCardStoreCounts();
void VAQCardReadMove();
void VAQCardRequestStatic();
void VAQCardReadStatic();
void VAQCardReset();

// ---- Counter card at 0x286 (51)
bool Card286Connect(int axis);
void Card286Read();
