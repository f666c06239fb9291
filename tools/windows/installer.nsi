; The Windows installer, built by crossbuild.sh with Debian's makensis:
; installs for the user who runs it, with no administrator, into
; %LOCALAPPDATA%\Programs\Tarvelin; a Start-menu shortcut; "Open with
; Tarvelin" for .sti files, the default only where .sti has none; an
; uninstaller in "Apps & features" that removes what the installer put
; there and nothing else. A user's own files (%APPDATA%\Tarvelin, the
; remembered folders in %LOCALAPPDATA%\Tarvelin) are theirs and stay.
;
; Defined by crossbuild.sh: VERSION, OUTFILE, ICON, and INSTALLFILES and
; UNINSTALLFILES, the lists of the files laid and removed.

Unicode true
; A 64-bit installer for a 64-bit program: it runs where the program does,
; with no 32-bit Windows beside.
Target amd64-unicode
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvelin"
!define PROGID "Tarvelin.sti"
!define PROGRAM "$INSTDIR\bin\tarvelin.exe"

Name "Tarvelin"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tarvelin"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "Tarvelin ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Tarvelin"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Instalator programu Tarvelin"
VIAddVersionKey /LANG=0 "CompanyName" "The Tarvelin developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 The Tarvelin developers, MIT"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "${PROGRAM}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"

; Explorer reads the associations again.
!macro AssociationsChanged
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section
    !include "${INSTALLFILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tarvelin.lnk" "${PROGRAM}"

    WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Obraz STI"
    WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "${PROGRAM},0"
    WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"${PROGRAM}" "%1"'
    WriteRegStr HKCU "Software\Classes\.sti\OpenWithProgids" "${PROGID}" ""
    WriteRegStr HKCU "Software\Classes\Applications\tarvelin.exe" "FriendlyAppName" "Tarvelin"
    WriteRegStr HKCU "Software\Classes\Applications\tarvelin.exe\SupportedTypes" ".sti" ""
    WriteRegStr HKCU "Software\Classes\Applications\tarvelin.exe\shell\open\command" "" '"${PROGRAM}" "%1"'
    ; The default only where no program, the user's or the machine's, has it.
    ReadRegStr $0 HKCR ".sti" ""
    ${If} $0 == ""
        WriteRegStr HKCU "Software\Classes\.sti" "" "${PROGID}"
    ${EndIf}
    !insertmacro AssociationsChanged

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tarvelin"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "${PROGRAM},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tarvelin developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section Uninstall
    !include "${UNINSTALLFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; Made by the first program installed for this user; once empty, no
    ; other program is in it.
    RMDir "$LOCALAPPDATA\Programs"
    Delete "$SMPROGRAMS\Tarvelin.lnk"

    ReadRegStr $0 HKCU "Software\Classes\.sti" ""
    ${If} $0 == "${PROGID}"
        DeleteRegValue HKCU "Software\Classes\.sti" ""
    ${EndIf}
    DeleteRegValue HKCU "Software\Classes\.sti\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty HKCU "Software\Classes\.sti\OpenWithProgids"
    DeleteRegKey /ifempty HKCU "Software\Classes\.sti"
    DeleteRegKey HKCU "Software\Classes\${PROGID}"
    DeleteRegKey HKCU "Software\Classes\Applications\tarvelin.exe"
    !insertmacro AssociationsChanged
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
