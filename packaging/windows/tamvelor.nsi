; The Windows installer, tamvelor-setup.exe (scripts/package-windows builds it with NSIS).
; Installs for the current user, without administrator rights: the program, the catalogue, the
; ordering rules and the README in %LOCALAPPDATA%\Programs\Tamvelor, a Start-menu entry, and an
; uninstaller that Windows lists under "Apps". Russian throughout. Silent with /S.
;
; makensis -DVERSION=1.0.0+2026.12 -DVERSION_NUMBERS=1.0.0 -DSTAGE=<folder> -DICON=<tamvelor.ico>
;          -DOUTFILE=<tamvelor-setup.exe> tamvelor.nsi
; STAGE holds tamvelor.exe, bdcd.txt, rules.html and README.txt, as the zip lays them out, and
; covers\ when the catalogue has pictures.

; 64-bit, as the program: it needs 64-bit Windows anyway, and so does Wine without its 32-bit part.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Tamvelor"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamvelor"

Name "${PRODUCT}"
Caption "Установка ${PRODUCT} ${VERSION}"
UninstallCaption "Удаление ${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; A newer edition goes where the older one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ManifestDPIAware true
ManifestSupportedOS Win10
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION_NUMBERS}.0"
VIFileVersion "${VERSION_NUMBERS}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка ${PRODUCT} — каталога дисков магазина"
VIAddVersionKey /LANG=1049 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 Tamvelor developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tamvelor.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить ${PRODUCT}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; The files the installer puts in place, and the uninstaller takes away again: these and no others,
; so that a genre.txt or vendor.txt the shop added stays.
!macro ProgramFiles action
    !insertmacro ${action} "tamvelor.exe"
    !insertmacro ${action} "tamvelor-cat.exe"
    !insertmacro ${action} "bdcd.txt"
    !insertmacro ${action} "rules.html"
    !insertmacro ${action} "README.txt"
!macroend
!macro InstallFile name
    File "${STAGE}/${name}"
!macroend
!macro RemoveFile name
    Delete "$INSTDIR\${name}"
!macroend

; The discs' pictures in covers\ beside the catalogue, when it has them: COVERS names a file that
; defines CoverFiles over their names (made by scripts/package-windows).
!ifdef COVERS
    !include "${COVERS}"
!endif
!macro InstallCover name
    File "${STAGE}/covers/${name}"
!macroend
!macro RemoveCover name
    Delete "$INSTDIR\covers\${name}"
!macroend

Section
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    !insertmacro ProgramFiles InstallFile
!ifdef COVERS
    SetOutPath "$INSTDIR\covers"
    !insertmacro CoverFiles InstallCover
    SetOutPath "$INSTDIR"
!endif
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tamvelor.exe" "" "$INSTDIR\tamvelor.exe" 0 \
        SW_SHOWNORMAL "" "Поиск по каталогу дисков магазина"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} — каталог дисков"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tamvelor.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !insertmacro ProgramFiles RemoveFile
!ifdef COVERS
    !insertmacro CoverFiles RemoveCover
    RMDir "$INSTDIR\covers"
!endif
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
