// Numbers of the program's resources, controls and menu commands.
#pragma once

enum : int {
    IDI_PROGRAM = 1000, // icon: a satellite dish on its stand

    IDD_MAIN = 2000,      // the main window
    IDC_SUMMARY = 2001,   // static: the site summary
    IDC_LONGITUDE = 2002, // edit: site longitude
    IDC_LATITUDE = 2003,  // edit: site latitude
    IDC_CITY = 2004,      // edit: city name
    IDC_TABLE = 2500,     // list: the satellite table

    IDD_SATELLITE = 2600, // add or modify a satellite
    IDC_SAT_LONGITUDE = 2601,
    IDC_SAT_NAME = 2602,

    IDM_MAIN = 3000, // the menu bar
    IDM_RECALCULATE = 3001,
    IDM_EXIT = 3002,
    IDM_PRINT_CARD = 3003,
    IDM_ADD_SATELLITE = 3011,
    IDM_MODIFY_SATELLITE = 3012,
    IDM_DELETE_SATELLITES = 3013,
    IDM_COPY_RESULTS = 3014,
    IDM_POINTING_VIEW = 3015,
    IDM_HELP = 3021,
    IDM_ABOUT = 3022,

    IDD_ABOUT = 9000,
    IDC_WEB_LINK = 9001,
    IDC_MAIL_LINK = 9002,
    IDCUR_HAND = 9003,
    IDD_HELP = 9010,
    IDC_HELP_TEXT = 9011,
    IDS_HELP_TEXT = 9012,
};
