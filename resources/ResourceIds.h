#pragma once

// The ids of the program's dialog templates and of their controls, each number written here
// once: the templates of this folder and the code that opens them or addresses their controls
// both use these names. One number may name different controls in different templates.

namespace TemplateId {
inline constexpr int kAbout = 100;
inline constexpr int kWelcomePage = 102;
inline constexpr int kSerialSettings = 132;
inline constexpr int kSearchPage = 133;
inline constexpr int kOptionsPage = 135;
inline constexpr int kPhoneNumbersPage = 143;
inline constexpr int kIsdnReviewPage = 145;
inline constexpr int kFrame = 140;
inline constexpr int kWaitingForLine = 141;
inline constexpr int kConfiguringLine = 174;
inline constexpr int kFirmwarePage = 190;
inline constexpr int kWaitingForReboot = 191;
inline constexpr int kOperatingModePage = 192;
inline constexpr int kPhonePortsPage = 193;
inline constexpr int kTestParamsPage = 194;
inline constexpr int kToolsPage = 198;
inline constexpr int kTestCallPage = 199;
inline constexpr int kSaveNvramPage = 200;
inline constexpr int kDownloadCompleted = 201;
inline constexpr int kTestCompleted = 202;
inline constexpr int kRegistrationCompleted = 203;
inline constexpr int kAutomaticCompleted = 204;
inline constexpr int kManualCompleted = 205;
inline constexpr int kViewConfigPage = 235;
inline constexpr int kViewCompleted = 236;
inline constexpr int kRegUserPage = 195;
inline constexpr int kRegCompanyPage = 196;
inline constexpr int kRegSupplierPage = 197;
inline constexpr int kRegIntroPage = 206;
inline constexpr int kRegSendPage = 237;
inline constexpr int kRegDialOptionsPage = 239;
}

namespace StringId {
inline constexpr int kAboutItem = 101; // the About item of the frame's system menu
// Text 1114 of the completion boxes with Add Modem, as this system has a set-up program or not,
// and what Add Modem tells when it has none.
inline constexpr int kAddModemLaunchText = 102;
inline constexpr int kAddModemMissingText = 103;
inline constexpr int kNoModemSetupMessage = 104;
}

namespace ControlId {
// Every template: OK and Cancel (Enter and Escape where a dialog has them).
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// Every page template.
inline constexpr int kTitle = 1037;
inline constexpr int kNext = 1040;
inline constexpr int kPrevious = 1041;
inline constexpr int kExit = 1062;

// The frame (140): the picture and the placeholders of the two animations.
inline constexpr int kFramePicture = 1105;
inline constexpr int kBusyAnimation = 1097;
inline constexpr int kIdleAnimation = 1095;

// The About box (100).
inline constexpr int kAboutNotice = 1001;

// The welcome page (102).
inline constexpr int kStart = 1063;

// The waiting popups (141, 174, 191).
inline constexpr int kWaitClock = 1065;

// The completion boxes (204, 205, 236).
inline constexpr int kAddModem = 1113;
inline constexpr int kAddModemText = 1114;

// The serial settings dialog (132).
inline constexpr int kConnector = 1027;
inline constexpr int kBaudRate = 1028;
inline constexpr int kHardwareFlow = 1029;
inline constexpr int kXonXoffFlow = 1030;
inline constexpr int kFlowControlGroup = 1080;

// The search page (133): a number and a text label per step, the progress bar, "Done".
inline constexpr int kSearchStep1Number = 1042;
inline constexpr int kSearchStep1Text = 1045;
inline constexpr int kSearchStep2Number = 1043;
inline constexpr int kSearchStep2Text = 1046;
inline constexpr int kSearchStep3Number = 1044;
inline constexpr int kSearchStep3Text = 1050;
inline constexpr int kSearchStep4Number = 1049;
inline constexpr int kSearchStep4Text = 1047;
inline constexpr int kSearchProgress = 1112;
inline constexpr int kSearchDone = 1048;

// The options page (135).
inline constexpr int kToolsChoice = 1107;
inline constexpr int kManualChoice = 1108;
inline constexpr int kAutomaticChoice = 1109;
inline constexpr int kViewChoice = 1110;

// The phone numbers page (143) and the ISDN review page (145): per B channel its Enable box,
// phone number and SPID with their labels; the review page's switch type list.
inline constexpr int kChannel1Enable = 1066;
inline constexpr int kChannel2Enable = 1067;
inline constexpr int kChannel1Number = 1068;
inline constexpr int kChannel2Number = 1069;
inline constexpr int kSwitchType = 1070;
inline constexpr int kChannel1Spid = 1071;
inline constexpr int kChannel2Spid = 1072;
inline constexpr int kChannel1SpidLabel = 1075;
inline constexpr int kChannel2SpidLabel = 1076;
inline constexpr int kChannel1NumberLabel = 1077;
inline constexpr int kChannel2NumberLabel = 1078;

// The operating mode page (192): one radio button a mode.
inline constexpr int kPointToPointMode = 1090;
inline constexpr int kPppMode = 1091;
inline constexpr int kAutoSelectMode = 1093;
inline constexpr int kMpMode = 1096;
inline constexpr int kMpPlusMode = 1098;

// The phone ports page (193).
inline constexpr int kPort1Enable = 1092;
inline constexpr int kPort2Enable = 1094;

// The dialing prefixes of the test parameters page (194) and the dialing options page (239).
inline constexpr int kUseOutsideLinePrefix = 1099;
inline constexpr int kOutsideLinePrefix = 1100;
inline constexpr int kUseCallWaitingPrefix = 1101;
inline constexpr int kCallWaitingPrefix = 1102;

// The test parameters page (194) and the test call page (199).
inline constexpr int kTestNumber = 1103;
inline constexpr int kMakeCall = 1110;
// The tools page (198): one radio button per tool.
inline constexpr int kFirmwareTool = 1052;
inline constexpr int kTestTool = 1053;
inline constexpr int kSaveTool = 1054;
inline constexpr int kRestoreTool = 1055;
inline constexpr int kRegisterTool = 1056;

// The firmware download page (190): a number and a text label per step, the progress bar,
// "Done"; Finish is the OK button.
inline constexpr int kFirmwareStep1Number = 1081;
inline constexpr int kFirmwareStep1Text = 1082;
inline constexpr int kFirmwareStep2Number = 1083;
inline constexpr int kFirmwareStep2Text = 1084;
inline constexpr int kFirmwareStep3Number = 1085;
inline constexpr int kFirmwareStep3Text = 1086;
inline constexpr int kFirmwareStep4Number = 1087;
inline constexpr int kFirmwareStep4Text = 1088;
inline constexpr int kFirmwareDone = 1089;
inline constexpr int kFirmwareProgress = 1104;

// The view configuration page (235).
inline constexpr int kViewSwitchType = 1070;
inline constexpr int kViewChannel1Group = 1066;
inline constexpr int kViewChannel1NumberLabel = 1077;
inline constexpr int kViewChannel1Number = 1068;
inline constexpr int kViewChannel1Spid = 1071;
inline constexpr int kViewChannel2Group = 1067;
inline constexpr int kViewChannel2NumberLabel = 1078;
inline constexpr int kViewChannel2Number = 1069;
inline constexpr int kViewChannel2Spid = 1072;
inline constexpr int kViewPort1Label = 1079;
inline constexpr int kViewPort1 = 1092;
inline constexpr int kViewPort2Label = 1080;
inline constexpr int kViewPort2 = 1094;
inline constexpr int kViewOperatingMode = 1116;

// The registration intro page (206).
inline constexpr int kRegisterLater = 1111;

// The registration user page (195).
inline constexpr int kRegLastName = 1000;
inline constexpr int kRegFirstName = 1001;
inline constexpr int kRegMiddleInitial = 1003;
inline constexpr int kRegPhoneNumber = 1004;
inline constexpr int kRegTitle = 1014;
inline constexpr int kRegDepartment = 1015;

// The registration company page (196).
inline constexpr int kRegCompanyName = 1007;
inline constexpr int kRegAddress1 = 1008;
inline constexpr int kRegAddress2 = 1009;
inline constexpr int kRegCity = 1010;
inline constexpr int kRegState = 1011;
inline constexpr int kRegZip = 1012;
inline constexpr int kRegCountry = 1013;
inline constexpr int kRegCompanySize = 1058;

// The registration supplier page (197).
inline constexpr int kRegSupplierName = 1016;
inline constexpr int kRegSupplierState = 1017;
inline constexpr int kRegSupplierCountry = 1018;
inline constexpr int kRegPurchaseMonth = 1060;
inline constexpr int kRegPurchaseYear = 1061;
inline constexpr int kRegUnitsPlanned = 1059;

// The registration send page (237): a number and a text label per stage of the call, and the
// placeholder of the progress bar.
inline constexpr int kSendStage1Number = 1119;
inline constexpr int kSendStage1Text = 1046;
inline constexpr int kSendStage2Number = 1120;
inline constexpr int kSendStage2Text = 1047;
inline constexpr int kSendStage3Number = 1121;
inline constexpr int kSendStage3Text = 1048;
inline constexpr int kSendStage4Number = 1122;
inline constexpr int kSendStage4Text = 1049;
inline constexpr int kSendStage5Number = 1123;
inline constexpr int kSendStage5Text = 1050;
inline constexpr int kSendStage6Number = 1124;
inline constexpr int kSendStage6Text = 1051;
inline constexpr int kSendProgress = 1125;
}
