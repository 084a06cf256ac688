#pragma once
// Every name the program shares with the outside: the main application's settings, the
// shared folder's files, and the paths and query keys of the product web services. Peers
// rely on these exact texts, so they live here once and nowhere else.

namespace Store {
inline constexpr char Application[] = "Lumenfold";
inline constexpr char Section[] = "Korva";
} // namespace Store

namespace Setting {
inline constexpr char Version[] = "Version";
inline constexpr char Signature[] = "Signature";
inline constexpr char LastRun[] = "LastRun";
inline constexpr char MirrorFolder[] = "Addon.Dovodi";
inline constexpr char MirrorVersion[] = "Addon.Dovodi.Version";
inline constexpr char MirrorLastRun[] = "Addon.Dovodi.LastRun";
inline constexpr char MirrorReflections[] = "Addon.Dovodi.Reflections";
inline constexpr char MirrorId[] = "Addon.Dovodi.ID";
inline constexpr char KioskCount[] = "Dovodi.Z7W.Ice";
inline constexpr char ScreenSaverKeyword[] = "Dovodi.ScreenSaver";
inline constexpr char KeywordKey[] = "Dovodi.Z7W";
inline constexpr char Locale[] = "Dovodi.CDS.Locale";
inline constexpr char Region[] = "Dovodi.CDS.Region";
inline constexpr char Group[] = "Dovodi.CDS.Group";
inline constexpr char LocationKey[] = "Dovodi.CDS.LocKey";
inline constexpr char Editor[] = "SnagIT";
inline constexpr char Share[] = "Dovodi.Share";
inline constexpr char Share1[] = "Addon.Dovodi.Share1";
inline constexpr char Share2[] = "Addon.Dovodi.Share2";
inline constexpr char Share3[] = "Addon.Dovodi.Share3";
inline constexpr char SearchPath[] = "Dovodi.SearchPath";
inline constexpr char MailFolder[] = "Addon.Mail";
} // namespace Setting

// Below the shared folder ("Dovodi.Share").
namespace ShareFile {
inline constexpr char Ini[] = "KorvaCM.ini";
inline constexpr char CommandFolder[] = "_ZirediDOR";
inline constexpr char OfflineFolder[] = "_offline";
inline constexpr char LookPrefix[] = "_Look";
} // namespace ShareFile

// Sections and keys of the shared folder's INI file.
namespace ShareIniKey {
inline constexpr char Settings[] = "Settings";
inline constexpr char ContentPath[] = "ContentPath";
inline constexpr char Watermark[] = "Watermark";
inline constexpr char AppSend[] = "AppSend";
inline constexpr char AppParam[] = "AppParam";
inline constexpr char TriggerPrefix[] = "Trigger.";
inline constexpr char TriggerExe[] = "Trigger.Exe";
inline constexpr char TriggerStatus[] = "Trigger.Status";
inline constexpr char KeywordShortcuts[] = "Keyword.Shortcuts";
} // namespace ShareIniKey

// Files in the content folder, the temporary folder and the product folder.
namespace LocalFile {
inline constexpr char KeywordStoreIni[] = "KorvaCM_DB.ini";
inline constexpr char KeywordStoreList[] = "KorvaCM_DB.txt";
inline constexpr char SnapshotLog[] = "KorvaCM.Log";
inline constexpr char KioskLock[] = "KorvaZ7W.tmp";
inline constexpr char CopyFile[] = "KorvaCM_Copy.txt";
inline constexpr char ReflectionListPrefix[] = "KorvaCM-Reflection_";
inline constexpr char DefaultContentFolder[] = "_ContentWeb";
} // namespace LocalFile

// Paths of the product web services; addresses come from Sites.
namespace WebPath {
inline constexpr char CheckOnline[] = "/utils/checkie.asp";
inline constexpr char UsageReport[] = "/utils/logapp.asp?app=";
inline constexpr char Locale[] = "/utils/getlocale.asp";
inline constexpr char Ip[] = "/utils/getip.asp";
inline constexpr char Hour[] = "/utils/gethour.asp";
inline constexpr char Wall[] = "/utils/getwall.asp?cc=";
inline constexpr char WallKey[] = "&wid=";
inline constexpr char KeywordSource[] = "/utils/getckw.asp?cc=";
inline constexpr char KeywordSourceKey[] = "&ckw=";
inline constexpr char Feed[] = "/webfeed/RizoroZuz.asp?id=";
inline constexpr char FeedCountry[] = "&cc=";
inline constexpr char FeedRegion[] = "&ri=";
inline constexpr char FeedGroup[] = "&dg=";
inline constexpr char Splash[] = "/images/splash/pro/korvacm.jpg";
inline constexpr char Help[] = "/mirror";
inline constexpr char UpdateVersion[] = "/download/korvacm_version.txt";
inline constexpr char UpdateProgram[] = "/download/korvacm.exe";
inline constexpr char Updater[] = "/download/Update.exe";
inline constexpr char ContentSuffix[] = "/content";
inline constexpr char Flag[] = "/sas/getcountry.asp?flag=";
} // namespace WebPath

// The further keys of the usage report, in the order they are sent.
namespace ReportKey {
inline constexpr char User[] = "&uid=";
inline constexpr char Computer[] = "&mid=";
inline constexpr char Volume[] = "&vid=";
inline constexpr char Company[] = "&cid=";
inline constexpr char CompanyValue[] = "LUMEN";
inline constexpr char Ram[] = "&ram=";
inline constexpr char RamFree[] = "&ramfree=";
inline constexpr char Os[] = "&OS=";
inline constexpr char Screens[] = "&sc=";
inline constexpr char Resolution[] = "&sr=";
inline constexpr char ResolutionSeparator[] = "%58";
inline constexpr char Action[] = "&action=";
inline constexpr char Value[] = "&Value=";
inline constexpr char Note[] = "&note=";
} // namespace ReportKey
