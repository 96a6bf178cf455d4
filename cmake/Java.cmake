# The Java side of the bridge, compiled with the JDK's javac (not for Android, where Gradle
# builds it). wg_java_plugins: the stand-in plug-ins "com.tessel.NativePluginBase" and
# "com.tessel.TesselAds" that tests and --java-bridge runs talk to; wg_java_bridge: the game's
# own proxies, which the program puts on the class path of the VM it starts.
find_package(Java 11 REQUIRED COMPONENTS Development)
include(UseJava)
set(CMAKE_JAVA_COMPILE_FLAGS -Xlint:all -Werror --release 11)

file(GLOB _plugins CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/java/com/tessel/*.java")
add_jar(wg_java_plugins SOURCES ${_plugins} OUTPUT_NAME wordgrove-plugins)

file(GLOB _bridge CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/platform/android/java/com/wordgrove/bridge/*.java")
add_jar(wg_java_bridge SOURCES ${_bridge} INCLUDE_JARS wg_java_plugins OUTPUT_NAME wordgrove-bridge)

get_target_property(WG_JAVA_PLUGINS_JAR wg_java_plugins JAR_FILE)
get_target_property(WG_JAVA_BRIDGE_JAR wg_java_bridge JAR_FILE)
