#pragma once
// The data module's queries and data sources as they must come out, written out one by one.
//
// Query lines: name | file | calculated-field group | calculated fields | declared fields | design SQL
//   Declared fields: names, or numbers and ranges of numbers ("1-24") of the score-card columns (for
//   "ScoreCard" and "HighScores" lists); "-" when the query declares none.
// Data-source lines: "src" name | data set

inline const char* const moduleListing = R"LISTING(
BBP | ScoreCard.DB | B | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'P') and (Kind = 'BB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBPO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'P') and (Kind = 'BB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBU | ScoreCard.DB | B | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'U') and (Kind = 'BB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'U') and (Kind = 'BB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBR | ScoreCard.DB | B | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'R') and (Kind = 'BB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBRO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'R') and (Kind = 'BB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBS | ScoreCard.DB | B | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'S') and (Kind = 'BB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBSO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'S') and (Kind = 'BB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUS | ScoreCard.DB | B | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'US') and (Kind = 'BB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUSO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'US') and (Kind = 'BB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUAS | ScoreCard.DB | B | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'UAS') and (Kind = 'BB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUASO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'UAS') and (Kind = 'BB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUHS | ScoreCard.DB | B | Converted Notes | 1-24, Picked, First, Second, Third, Tied, DNF, NRAmember | select * from ScoreCard where (Event = 'UHS') and (Kind = 'HS') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUHSO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'UHS') and (Kind = 'HS') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUHSAS | ScoreCard.DB | B | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'UHSAS') and (Kind = 'HS') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUHSASO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'UHSAS') and (Kind = 'HS') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUSHS | ScoreCard.DB | B | Converted Notes | 1-24, Picked, First, Second, Third, Tied, DNF, NRAmember | select * from ScoreCard where (Event = 'USHS') and (Kind = 'HS') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBUSHSO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, First, Second, Third, Tied, DNF, NRAmember | select * from ScoreCard where (Event = 'USHS') and (Kind = 'HS') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBP | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'P') and (Kind = 'SB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBPO | ScoreCard.DB | C | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'P') and (Kind = 'SB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBU | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'U') and (Kind = 'SB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBUO | ScoreCard.DB | C | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'U') and (Kind = 'SB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBR | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'R') and (Kind = 'SB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBRO | ScoreCard.DB | C | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'R') and (Kind = 'SB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBS | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'S') and (Kind = 'SB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBSO | ScoreCard.DB | C | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'S') and (Kind = 'SB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBUS | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'US') and (Kind = 'SB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBUSO | ScoreCard.DB | C | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'US') and (Kind = 'SB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBUAS | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'UAS') and (Kind = 'SB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBUASO | ScoreCard.DB | C | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'UAS') and (Kind = 'SB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBPA | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'PA') and (Kind = 'SB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBPAO | ScoreCard.DB | C | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'PA') and (Kind = 'SB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBPS | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'PSS') and (Kind = 'SB') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBPSO | ScoreCard.DB | C | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'PSS') and (Kind = 'SB') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
FPP | ScoreCard.DB | B | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'P') and (Kind = 'FP') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
FPPO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'P') and (Kind = 'FP') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
FPAS | ScoreCard.DB | B | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'PAS') and (Kind = 'FP') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
FPASO | ScoreCard.DB | B | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'PAS') and (Kind = 'FP') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APP | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'P') and (Kind = 'AP') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APPO | ScoreCard.DB | C | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Event = 'P') and (Kind = 'AP') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APR | ScoreCard.DB | C | Converted Notes | 1-18, 20-24, DNF, NRAmember | select * from ScoreCard where (Event = 'R') and (Kind = 'AP') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APRO | ScoreCard.DB | C | Converted Notes | 1-18, 20-24, DNF, NRAmember | select * from ScoreCard where (Event = 'R') and (Kind = 'AP') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APS | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'S') and (Kind = 'AP') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APSO | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'S') and (Kind = 'AP') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APU | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'U') and (Kind = 'AP') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APUO | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'U') and (Kind = 'AP') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APUS | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'US') and (Kind = 'AP') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APUSO | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'US') and (Kind = 'AP') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APUSIS | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'USOS') and (Kind = 'AP') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APUSISo | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'USOS') and (Kind = 'AP') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APUAS | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'UAS') and (Kind = 'AP') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
APUASO | ScoreCard.DB | C | Converted Notes | 1-24, DNF, NRAmember | select * from ScoreCard where (Event = 'UAS') and (Kind = 'AP') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBUFS | ScoreCard.DB | C | Converted Notes | 1-18, 20-24, DNF, NRAmember | select * from ScoreCard where (Event = 'UFS') and (Kind = 'FS') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBUFSO | ScoreCard.DB | C | Converted Notes | 1-18, 20-24, Picked, First, Second, Third, Tied, DNF, NRAmember | select * from ScoreCard where (Event = 'UFS') and (Kind = 'FS') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBUFSAS | ScoreCard.DB | C | Converted Notes | 1-18, 20-24, DNF, NRAmember | select * from ScoreCard where (Event = 'UFSAS') and (Kind = 'FS') and (InState = true) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
SBUFSASo | ScoreCard.DB | C | Converted Notes | 1-18, 20-24, DNF, NRAmember | select * from ScoreCard where (Event = 'UFSAS') and (Kind = 'FS') and (InState = false) order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
NS1 | ScoreCard.DB | A | Converted | TROVAnumber, Kind, Shooter, Pistol, Chicken, Pig, Turkey, Ram, Total, Converted, ShootOff, GrandTotal, TROVAmember, CastBullets, ReEntry, Picked, First, Second, Third, Tied, DNF | select * from ScoreCard where (Kind = 'N1') order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
NS2 | ScoreCard.DB | A | Converted | TROVAnumber, Kind, Shooter, Pistol, Chicken, Pig, Turkey, Ram, Total, Converted, ShootOff, GrandTotal, TROVAmember, CastBullets, ReEntry, Picked, First, Second, Third, Tied, DNF | select * from ScoreCard where (Kind = 'N2') order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
NS3 | ScoreCard.DB | A | Converted | TROVAnumber, Kind, Shooter, Pistol, Chicken, Pig, Turkey, Ram, Total, Converted, ShootOff, GrandTotal, TROVAmember, CastBullets, ReEntry, Picked, First, Second, Third, Tied, DNF | select * from ScoreCard where (Kind = 'N3') order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
NS4 | ScoreCard.DB | A | Converted | TROVAnumber, Kind, Shooter, Pistol, Chicken, Pig, Turkey, Ram, Total, Converted, ShootOff, GrandTotal, TROVAmember, CastBullets, ReEntry, Picked, First, Second, Third, Tied, DNF | select * from ScoreCard where (Kind = 'N4') order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC
BBLeaders | ScoreCard.DB | D | Converted Notes | 1-24, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'BB') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
HSLeaders | ScoreCard.DB | D | Converted Notes | 1-24, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'HS') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
SBLeaders | ScoreCard.DB | D | Converted Notes | 1-24, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'SB') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
FPLeaders | ScoreCard.DB | D | Converted Notes | 1-24, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'FP') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
APLeaders | ScoreCard.DB | D | Converted Notes | 1-42 | select * from ScoreCard where (Kind = 'AP') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
FSLeaders | ScoreCard.DB | D | Converted Notes | 1-18, 20-24, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'FS') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
BBLO | ScoreCard.DB | D | Converted Notes | 1-24, Picked, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'BB') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, MatReportRank ASC
HSLO | ScoreCard.DB | D | Converted Notes | 1-24, Picked, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'HS') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, MatReportRank ASC
SBLO | ScoreCard.DB | D | Converted Notes | 1-24, Picked, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'SB') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, MatReportRank ASC
FPLO | ScoreCard.DB | D | Converted Notes | 1-24, Picked, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'FP') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, MatReportRank ASC
APLO | ScoreCard.DB | D | Converted Notes | 1-24, Picked, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'AP') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, MatReportRank ASC
FSLO | ScoreCard.DB | D | Converted Notes | 1-18, 20-24, Picked, First, Second, Third, Tied, DNF, Champion, UChamp, UFirst, USecond, UThird, NRAmember, MatReportRank | select * from ScoreCard where (Kind = 'FS') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, MatReportRank ASC
NSLeaders | ScoreCard.DB | A | Converted | TROVAnumber, Kind, Shooter, Pistol, Chicken, Pig, Turkey, Ram, Total, Converted, ShootOff, GrandTotal, TROVAmember, InState, CastBullets, ReEntry, Picked, First, Second, Third, Tied, Notes, DNF, Champion, UChamp, UFirst, USecond, UThird, MatReportRank | select * from ScoreCard where ((Kind = 'N1') or (Kind = 'N2') or (Kind = 'N3') or (Kind = 'N4')) and (Picked = TRUE) and (reentry = false) order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
BBShootOffs | ScoreCard.DB | A | Converted | 1-24, DNF | select * from ScoreCard where (Kind = 'BB') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
HSShootOffs | ScoreCard.DB | A | Converted | 1-24, DNF | select * from ScoreCard where (Kind = 'HS') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
SBShootOffs | ScoreCard.DB | A | Converted | 1-24, DNF | select * from ScoreCard where (Kind = 'SB') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
FPShootOffs | ScoreCard.DB | A | Converted | 1-24, DNF | select * from ScoreCard where (Kind = 'FP') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
APShootOffs | ScoreCard.DB | A | Converted Notes | 1-24, DNF | select * from ScoreCard where (Kind = 'AP') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
FSShootOffs | ScoreCard.DB | A | - | 1-18, 20-24, DNF | select * from ScoreCard where (Kind = 'FS') and (Picked = TRUE) and (InState = true) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
BBShoO | ScoreCard.DB | A | Converted | 1-24, Picked, DNF | select * from ScoreCard where (Kind = 'BB') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
HSShoO | ScoreCard.DB | A | Converted | 1-24, Picked, DNF | select * from ScoreCard where (Kind = 'HS') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
SBShoO | ScoreCard.DB | A | Converted | 1-24, Picked, DNF | select * from ScoreCard where (Kind = 'SB') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
FPShoO | ScoreCard.DB | A | Converted | 1-24, Picked, DNF | select * from ScoreCard where (Kind = 'FP') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
APShoO | ScoreCard.DB | A | Converted Notes | 1-24, Picked, DNF | select * from ScoreCard where (Kind = 'AP') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
FSShoO | ScoreCard.DB | A | - | 1-18, 20-24, Picked, DNF | select * from ScoreCard where (Kind = 'FS') and (Picked = TRUE) and (InState = false) and (reentry = false) order by Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
NSShOffs | ScoreCard.DB | A | Converted | TROVAnumber, Kind, Shooter, Pistol, Chicken, Pig, Turkey, Ram, Total, Converted, ShootOff, GrandTotal, Notes, TROVAmember, InState, CastBullets, ReEntry, Picked, First, Second, Third, Tied, DNF | select * from ScoreCard where ((Kind = 'N1') or (Kind = 'N2') or (Kind = 'N3') or (Kind = 'N4')) and (Picked = TRUE) and (reentry = false) order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC
BBAg3gun | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Revolver, Production, Unlimited, US, Gun3, Valid3gun, InState, UsedP3, UsedS3, UsedR3, UsedU3, UsedUS3, APUSIS, UsedUSIS | select * from AggScores where (Kind = 'BB') and (Valid3gun = TRUE) and (InState = true) order by Gun3 DESC
BBAg3O | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Revolver, Production, Unlimited, US, Gun3, Valid3gun, InState, UsedP3, UsedS3, UsedR3, UsedU3, UsedUS3, APUSIS, UsedUSIS | select * from AggScores where (Kind = 'BB') and (Valid3gun = TRUE) and (InState = false) order by Gun3 DESC
BBAg4gun | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Revolver, Production, Unlimited, US, Gun4, Valid4gun, InState, UsedP4, UsedS4, UsedR4, UsedU4, UsedUS4 | select * from AggScores where (Kind = 'BB') and (Valid4gun = TRUE) and (InState = true) order by Gun4 DESC
BBAg4O | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Revolver, Production, Unlimited, US, Gun4, Valid4gun, InState, UsedP4, UsedS4, UsedR4, UsedU4, UsedUS4 | select * from AggScores where (Kind = 'BB') and (Valid4gun = TRUE) and (InState = false) order by Gun4 DESC
SBAg3gun | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Revolver, Production, Unlimited, US, Gun3, Valid3gun, InState, UsedP3, UsedS3, UsedR3, UsedU3, UsedUS3 | select * from AggScores where (Kind = 'SB') and (Valid3gun = TRUE) and (InState = true) order by Gun3 DESC
SBAg3O | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Revolver, Production, Unlimited, US, Gun3, Valid3gun, InState, UsedP3, UsedS3, UsedR3, UsedU3, UsedUS3 | select * from AggScores where (Kind = 'SB') and (Valid3gun = TRUE) and (InState = false) order by Gun3 DESC
SBAg4gun | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Revolver, Production, Unlimited, US, Gun4, Valid4gun, InState, UsedP4, UsedS4, UsedR4, UsedU4, UsedUS4 | select * from AggScores where (Kind = 'SB') and (Valid4gun = TRUE) and (InState = true) order by Gun4 DESC
SBAg4O | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Revolver, Production, Unlimited, US, Gun4, Valid4gun, InState, UsedP4, UsedS4, UsedR4, UsedU4, UsedUS4 | select * from AggScores where (Kind = 'SB') and (Valid4gun = TRUE) and (InState = false) order by Gun4 DESC
APAg3gun | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Production, Revolver, Unlimited, US, Gun3, Valid3gun, InState, UsedP3, UsedS3, UsedR3, UsedU3, UsedUS3, APUSIS, UsedUSIS | select * from AggScores where (Kind = 'AP') and (Valid3gun = TRUE) and (InState = true) order by Gun3 DESC
APAg3O | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Production, Revolver, Unlimited, US, Gun3, Valid3gun, InState, UsedP3, UsedS3, UsedR3, UsedU3, UsedUS3, APUSIS, UsedUSIS | select * from AggScores where (Kind = 'AP') and (Valid3gun = TRUE) and (InState = false) order by Gun3 DESC
APAg4gun | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Production, Revolver, Unlimited, US, Gun4, Valid4gun, InState, UsedP4, UsedS4, UsedR4, UsedU4, UsedUS4 | select * from AggScores where (Kind = 'AP') and (Valid4gun = TRUE) and (InState = true) order by Gun4 DESC
APAg4O | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Production, Revolver, Unlimited, US, Gun4, Valid4gun, InState, UsedP4, UsedS4, UsedR4, UsedU4, UsedUS4 | select * from AggScores where (Kind = 'AP') and (Valid4gun = TRUE) and (InState = false) order by Gun4 DESC
FPAgg | AggScores.db | - | - | TROVAnumber, Shooter, Kind, FPP, FPAS, FP2gun, ValidFP, InState | select * from AggScores where (Kind = 'FP') and (ValidFP = TRUE) and (InState = true) order by FP2gun DESC
FPAgO | AggScores.db | - | - | TROVAnumber, Shooter, Kind, FPP, FPAS, FP2gun, ValidFP, InState | select * from AggScores where (Kind = 'FP') and (ValidFP = TRUE) and (InState = false) order by FP2gun DESC
BBStAgg | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, US, StAgg, ValidStanding, InState, APUSIS, UsedUSIS | select * from AggScores where (Kind = 'BB') and (ValidStanding = TRUE) and (InState = true) order by StAgg DESC
BBStAgO | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, US, StAgg, ValidStanding, InState, APUSIS, UsedUSIS | select * from AggScores where (Kind = 'BB') and (ValidStanding = TRUE) and (InState = false) order by StAgg DESC
SBStAgg | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, US, StAgg, ValidStanding, InState | select * from AggScores where (Kind = 'SB') and (ValidStanding = TRUE) and (InState = true) order by StAgg DESC
SBStAgO | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, US, StAgg, ValidStanding, InState | select * from AggScores where (Kind = 'SB') and (ValidStanding = TRUE) and (InState = false) order by StAgg DESC
APStAgg | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, US, StAgg, ValidStanding, InState, APUSIS, UsedUSIS | select * from AggScores where (Kind = 'AP') and (ValidStanding = TRUE) and (InState = true) order by StAgg DESC
APStAgO | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, US, StAgg, ValidStanding, InState, APUSIS, UsedUSIS | select * from AggScores where (Kind = 'AP') and (ValidStanding = TRUE) and (InState = false) order by StAgg DESC
HSAggs | AggScores.db | - | - | TROVAnumber, Shooter, Kind, UHS, UHSAS, HsAgg, ValidHS, InState | select * from AggScores where (Kind = 'HS') and (ValidHS = TRUE) and (InState = true) order by HsAgg DESC
HSAggsO | AggScores.db | - | - | TROVAnumber, Shooter, Kind, UHS, UHSAS, HsAgg, ValidHS, InState | select * from AggScores where (Kind = 'HS') and (ValidHS = TRUE) and (InState = false) order by HsAgg DESC
FSAggs | AggScores.db | - | - | TROVAnumber, Shooter, Kind, UFS, UFSAS, UFAgg, ValidUFS, InState | select * from AggScores where (Kind = 'FS') and (ValidUFS = TRUE) and (InState = true) order by UFAgg DESC
FSAggsO | AggScores.db | - | - | TROVAnumber, Shooter, Kind, UFS, UFSAS, UFAgg, ValidUFS, InState | select * from AggScores where (Kind = 'FS') and (ValidUFS = TRUE) and (InState = false) order by UFAgg DESC
IMAqry | IMAgg.DB | - | - | TROVAnumber, Shooter, BBstanding, BBrevolver, BBproduction, BBunlimited, BBUS, SBstanding, SBrevolver, SBproduction, SBunlimited, SBUS, AggScore, InState | select * from IMAgg order by AggScore DESC;
QIMAgg | IMAgg.DB | - | - | TROVAnumber, Shooter, BBstanding, BBrevolver, BBproduction, BBunlimited, BBUS, SBstanding, SBrevolver, SBproduction, SBunlimited, SBUS, AggScore, InState | select * from IMAgg where (InState = true) order by AggScore
QIMAgO | IMAgg.DB | - | - | TROVAnumber, Shooter, BBstanding, BBrevolver, BBproduction, BBunlimited, BBUS, SBstanding, SBrevolver, SBproduction, SBunlimited, SBUS, AggScore, InState | select * from IMAgg where (InState = false) order by AggScore
RLead | ScoreCard.DB | F | Converted Notes | 1-42 | select * from ScoreCard where (Picked = TRUE) and (InState = true) and (reentry = false) order by Kind ASC, Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;
Stand | ScoreCard.DB | G | Converted Notes | 1-42 | select * from ScoreCard where (Picked = TRUE) and (InState = true) and (reentry = false) order by Kind ASC, Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;
RAggs | AggScores.db | - | - | TROVAnumber, Shooter, Kind, Standing, Revolver, Production, Unlimited, US, Gun3, Gun4, Valid3gun, Valid4gun, InState, FPP, FPAS, FP2gun, ValidFP, StAgg, ValidStanding, UHS, UHSAS, HsAgg, ValidHS, UsedP3, UsedS3, UsedR3, UsedU3, UsedUS3, UsedP4, UsedS4, UsedR4, UsedU4, UsedUS4, APUSIS, UsedUSIS, UFS, UFSAS, UFAgg, ValidUFS | select * from AggScores where ((Valid3gun = true) or (Valid4gun = true)) and (InState = true) order by Valid3gun ASC, Kind ASC, Gun3 DESC, Gun4 DESC
Clchange | ScoreCard.DB | E | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (Unclassified = true) or (MadeLeg = true) or (JumpClass = true) order by Shooter;
CastB | ScoreCard.DB | E | Converted Notes | 1-24, Picked, DNF, NRAmember | select * from ScoreCard where (CastBullets = true)
HiLady | HighScores.DB | - | - | 1-34, NRAmember | select * from highscores where (Lady = true) order by Event ASC, Kind ASC, Classnumber ASC, Total DESC;
HiSenior | HighScores.DB | - | - | 1-34, NRAmember | select * from highscores where (Senior = true) order by Kind, Total DESC;
HiJunior | HighScores.DB | - | - | 1-34, NRAmember | select * from highscores where (Junior = true) order by Kind, Total DESC;
SortQ | ScoreCard.DB | - | - | - | Select * from Scorecard
SOQry | ScoreCard.DB | - | - | - | Select * from scorecard
RegQry | Registered.db | - | - | TROVAnumber, LastName, FirstName, Suffix, Address, City, State, Zip, Country, Telephone, BQtickA, BQtickJ, Rtick, Processed, Amount, CheckNo, Ccard, Spare | select * from registered order by TROVAnumber
src ShooterSrc | Shooters
src ScoreSrc | ScoreCards
src BBPsrc | BBP
src BBUsrc | BBU
src BBRsrc | BBR
src BBSsrc | BBS
src BBUSsrc | BBUS
src BBUASsrc | BBUAS
src BBUHSsrc | BBUHS
src BBUHSASsrc | BBUHSAS
src SBPsrc | SBP
src SBUsrc | SBU
src SBRsrc | SBR
src SBSsrc | SBS
src SBUSsrc | SBUS
src SBUASsrc | SBUAS
src FPPsrc | FPP
src FPASsrc | FPAS
src SBPAsrc | SBPA
src SBPSsrc | SBPS
src BBLeadersSrc | BBLeaders
src BBShootOffSrc | BBShootOffs
src NShootersSrc | NShooters
src HSLeadersSrc | HSLeaders
src SBLeadersSrc | SBLeaders
src FPLeadersSrc | FPLeaders
src HSShootOffSrc | HSShootOffs
src SBShootOffSrc | SBShootOffs
src FPShootOffSrc | FPShootOffs
src AggSource | Aggregates
src BBAg3src | BBAg3gun
src BBAg4src | BBAg4gun
src SBAg3src | SBAg3gun
src SBAg4src | SBAg4gun
src FPAggsrc | FPAgg
src BBPOsrc | BBPO
src BBUOsrc | BBUO
src BBROsrc | BBRO
src BBSOsrc | BBSO
src BBUSOsrc | BBUSO
src BBUASOsrc | BBUASO
src BBUHSOsrc | BBUHSO
src BBUHSASOsrc | BBUHSASO
src SBPOsrc | SBPO
src SBROsrc | SBRO
src SBSOsrc | SBSO
src SBUOsrc | SBUO
src SBUSOsrc | SBUSO
src SBUASOsrc | SBUASO
src SBPAOsrc | SBPAO
src SBPSOsrc | SBPSO
src FPPOsrc | FPPO
src FPASOsrc | FPASO
src BBLOsrc | BBLO
src HSLOsrc | HSLO
src SBLOsrc | SBLO
src FPLOsrc | FPLO
src BBShoOsrc | BBShoO
src HSShoOsrc | HSShoO
src SBShoOsrc | SBShoO
src FPShoOsrc | FPShoO
src BBAg3Osrc | BBAg3O
src BBAg4Osrc | BBAg4O
src SBAg3Osrc | SBAg3O
src SBAg4Osrc | SBAg4O
src FPAgOsrc | FPAgO
src ClchangeSrc | Clchange
src CastBsrc | CastB
src RLeadsrc | RLead
src RAggssrc | RAggs
src NS1src | NS1
src NS2src | NS2
src NS3src | NS3
src NS4src | NS4
src NSLsrc | NSLeaders
src NSShOffsrc | NSShOffs
src BBStAggSrc | BBStAgg
src BBStAgOSrc | BBStAgO
src SBStAggSrc | SBStAgg
src SBStAgOsrc | SBStAgO
src BBUSHSsrc | BBUSHS
src BBUSHSOsrc | BBUSHSO
src HSAggSrc | HSAggs
src HSAggsOsrc | HSAggsO
src IMAggSrc | IMAgg
src QIMAggSrc | QIMAgg
src QIMAgOsrc | QIMAgO
src MailLstSrc | MailLst
src HiScSrc | HighScore
src APPsrc | APP
src APPOsrc | APPO
src APSsrc | APS
src APSOsrc | APSO
src APUsrc | APU
src APUOsrc | APUO
src APUSsrc | APUS
src APUSOsrc | APUSO
src APUASsrc | APUAS
src APUASOsrc | APUASO
src APAg3src | APAg3gun
src APAg3Osrc | APAg3O
src APAg4src | APAg4gun
src APAg4Osrc | APAg4O
src APLeadersSrc | APLeaders
src APLOsrc | APLO
src APStAggSrc | APStAgg
src APStAgOSrc | APStAgO
src APShootOffSrc | APShootOffs
src APShoOSrc | APShoO
src SortQSrc | SortQ
src HiLadySrc | HiLady
src HiSrSrc | HiSenior
src HiJrSrc | HiJunior
src IMAqrySrc | IMAqry
src APRsrc | APR
src APROsrc | APRO
src RelaySrc | Relays
src RegisteredSrc | Registered
src SOffTblSrc | SOffTable
src StandSrc | Stand
src RQSrc | RegQry
src SOQrySrc | SOQry
src MWriteupSrc | MWriteup
src APUSISsrc | APUSIS
src APUSISosrc | APUSISo
src SBUFSsrc | SBUFS
src SBUFSOsrc | SBUFSO
src SBUFSASsrc | SBUFSAS
src SBUFSASosrc | SBUFSASo
src FSLeadersSrc | FSLeaders
src FSLOsrc | FSLO
src FSShootOffsSrc | FSShootOffs
src FSShoOsrc | FSShoO
src FSAggsSrc | FSAggs
src FSAggsOSrc | FSAggsO
)LISTING";
