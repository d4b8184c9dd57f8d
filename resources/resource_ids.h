/* Ids shared by the dialog templates (.rc) and the dialog procedures. Localized resource modules use
 * the same ids: they are the contract between a template and the code that drives it. Plain #defines,
 * since the resource compiler reads this file too. */
#ifndef QLOGIN32_RESOURCE_IDS_H
#define QLOGIN32_RESOURCE_IDS_H

/* Dialog templates */
#define IDD_SERVER_DIALOG 101      /* "Choose Server Connection" */
#define IDD_CREDENTIALS_DIALOG 102 /* "Korva Direct" */

/* Server selection dialog */
#define IDC_SERVER_COMBO 1000
#define IDC_SERVER_EDIT 1001 /* "Edit...": hidden; disabled when "Readonly" is set */
#define IDC_SERVER_CONNECTION_LABEL 1002
#define IDC_SERVER_APPLICATION_LABEL 1003
#define IDC_SERVER_DESCRIPTION_LABEL 1004
#define IDC_SERVER_APPLICATION 1005
#define IDC_SERVER_DESCRIPTION 1006

/* Credentials dialog */
#define IDC_CREDENTIALS_PROMPT 1010
#define IDC_CREDENTIALS_USERNAME_LABEL 1011
#define IDC_CREDENTIALS_USERNAME 1012
#define IDC_CREDENTIALS_PASSWORD_LABEL 1013
#define IDC_CREDENTIALS_PASSWORD 1014

#endif
