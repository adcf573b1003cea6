// Page ids of the main notebook and the fixed window ids of the shell.
#pragma once

// Index into the notebook's page-id table; 20 to 23 have no page.
enum PageId {
    PAGE_MAIN = 0,
    PAGE_TOPOLOGY = 1,
    PAGE_ADDUSER = 2,
    PAGE_CHECKNET = 3,
    PAGE_WIZ_CONFIRM = 4,
    PAGE_FINAL = 5,
    PAGE_FW = 6,
    PAGE_GENERAL = 7,
    PAGE_GOSETUP = 8,
    PAGE_MOUNT = 9,
    PAGE_PASSWD = 10,
    PAGE_SETUPETH = 11,
    PAGE_SETUPPPPOE = 12,
    PAGE_START = 13,
    PAGE_VOLUME = 14,
    PAGE_WIZTYPE = 15,
    PAGE_MOUNT_DRIVE = 16,
    PAGE_JOB_LIST = 17,
    PAGE_CONFIGURATION = 18,
    PAGE_PPPOE = 19,
    PAGE_DEVICE_LIST = 21, // selected by the older install pages; has no page
    PAGE_INIT_NETWORK = 24,
    PAGE_FW_PATH = 25,
    PAGE_CONFIRM = 26,
    PAGE_INSTALL = 27,
    PAGE_NONE = 28 // no page id matches the current page
};

// A table entry that no page fills.
constexpr int NO_PAGE = -1;
// Number of entries of the page-id table.
constexpr int PAGE_ID_COUNT = 28;

// Window ids of the main frame and its notebook.
enum {
    ID_FRAME = 4097,
    ID_FRAME_CLOSE = 4099,
    ID_FRAME_HELP = 4101,
    ID_FRAME_DISCOVERY = 4102,
    ID_NOTEBOOK = 4105
};

// Window ids of the pages.
enum {
    ID_CONFIG_PAGE = 4103,
    ID_PPPOE_PAGE = 4104,
    ID_MAIN_PAGE = 4106,
    ID_TOPOLOGY_PAGE = 4107,
    ID_ADDUSER_PAGE = 4108,
    ID_CHECKNET_PAGE = 4109,
    ID_WIZ_CONFIRM_PAGE = 4110,
    ID_FINAL_PAGE = 4111,
    ID_FW_PAGE = 4112,
    ID_GENERAL_PAGE = 4113,
    ID_GOSETUP_PAGE = 4114,
    ID_WIZ_MOUNT_PAGE = 4115,
    ID_PASSWD_PAGE = 4116,
    ID_SETUPETH_PAGE = 4117,
    ID_SETUPPPPOE_PAGE = 4118,
    ID_START_PAGE = 4119,
    ID_VOLUME_PAGE = 4120,
    ID_WIZTYPE_PAGE = 4121,
    ID_INIT_NETWORK_PAGE = 4126,
    ID_FW_PATH_PAGE = 4127,
    ID_CONFIRM_PAGE = 4128,
    ID_INSTALL_PAGE = 4129,
    ID_MOUNT_DRIVE_PAGE = 4130,
    ID_JOB_LIST_PAGE = 4131
};
